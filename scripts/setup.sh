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
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
fi
