#!/usr/bin/env bash
# Installs the Debian packages the build, tests and tour need, where they are missing.
#   scripts/setup.sh [deliverables|windows]
# With "deliverables", also what building the deliverables' own libzip from Debian's source
# package needs: dpkg-dev (apt-get source) and a source entry for Debian's archive. With
# "windows", that and the Windows builds' MinGW-w64 compilers (posix thread model, x64 and x86),
# their zlib, and Wine to run the x64 tests.
set -euo pipefail
packages=(cmake ninja-build ccache g++ clang clang-format libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
          libzip-dev libboost-nowide-dev libboost1.74-dev zlib1g-dev libssl-dev zip unzip python3)
if [[ "${1:-}" == deliverables ]]; then
    packages+=(dpkg-dev)
elif [[ "${1:-}" == windows ]]; then
    packages+=(dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
               wine64)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root=()
    if ((EUID != 0)); then
        # Installing needs root: through sudo where there is one, else the user is told how.
        if ! command -v sudo >/dev/null; then
            echo "setup: installing Debian packages needs root; as root, run:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            exit 1
        fi
        echo "setup: installing Debian packages needs root; asking sudo" >&2
        as_root=(sudo --preserve-env=DEBIAN_FRONTEND)
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi

# apt-get source reads Debian's source index: a "deb-src" entry (deb822: "Types: deb deb-src").
# Where none is set up, one is added beside the system's entries, for the same archive and
# suites as its first Debian entry, and the index is read.
if [[ "${1:-}" == deliverables || "${1:-}" == windows ]] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/; then
    entry=$(awk 'BEGIN{RS=""} /URIs: *[^ ]*debian\/?( |$|\n)/ && /Types:.*deb/ {print; exit}' \
        /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v '^#' |
        sed 's/^Types:.*/Types: deb-src/' || true)
    if [[ -z "$entry" ]]; then
        entry=$'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg'
    fi
    echo "adding Debian's source entry (/etc/apt/sources.list.d/debian-src.sources):"
    echo "$entry"
    as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "setup: adding a source entry needs root; as root, write the entry above to" >&2
            echo "  /etc/apt/sources.list.d/debian-src.sources and run apt-get update" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "$entry" | "${as_root[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    "${as_root[@]}" apt-get update -qq
fi
