#!/usr/bin/env bash
# Checks that the tracked C++ sources and headers follow the repository's .clang-format:
#   scripts/check-format.sh [PATH]...         names every file that differs; exit status 1 then
#   scripts/check-format.sh --fix [PATH]...   formats them in place
# Without PATHs every tracked .cpp and .h file is taken; a PATH (a file or a folder, from the
# repository's top) takes the tracked ones under it. CLANG_FORMAT names the program (default
# clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
fix=false
if [[ "${1:-}" == "--fix" ]]; then
    fix=true
    shift
fi
clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "check-format: $clang_format is not installed (Debian package clang-format)" >&2
    exit 2
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: $(pwd) is not a git checkout: no list of tracked files" >&2
    exit 2
fi
sources() { git ls-files -z -- "$@" | grep -zE '\.(cpp|h)$' || true; }
if $fix; then
    sources "$@" | xargs -0 -r "$clang_format" --style=file -i
elif ! sources "$@" | xargs -0 -r "$clang_format" --style=file --dry-run --Werror; then
    echo "check-format: the files above differ from .clang-format;" \
        "scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
