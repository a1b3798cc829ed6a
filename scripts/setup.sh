#!/usr/bin/env bash
# Installs the Debian packages the build, tests and tour need, where they are missing.
set -euo pipefail
packages=(cmake ninja-build ccache g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
          libzip-dev libboost-nowide-dev libboost1.74-dev zlib1g-dev libssl-dev zip unzip python3)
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
