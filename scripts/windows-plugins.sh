#!/usr/bin/env bash
# Builds the three plug-ins for Windows with MinGW-w64 for every host version and gathers them
# in one folder:
#   scripts/windows-plugins.sh [FOLDER]   (default build-plugins/windows in the project folder; a
#                                         relative FOLDER is taken from the folder it is called
#                                         from)
# FOLDER gets NAME_VERSIONx64.mll for VERSION 2008 … 2016, 2016ex2 and NAME_VERSIONx32.mll for
# 2008 … 2013 (NAME: motionArk, Kestrix, lensPeek), and the files that ship next to them (the
# Kestrix package, the lensPeek cursors and icons). One release build per processor and version
# in build-plugins/win64-VERSION/ and win32-VERSION/, of the stand-in host (the plug-ins import
# the host API from its hostapi.dll) and the plug-ins, which carry the MinGW C++ runtime and
# Kestrix's libzip and zlib (SELF_CONTAINED_PLUGINS). libzip comes from Debian's source package,
# built once per processor into build-deps/ (scripts/build-libzip.sh).
# The x86 builds run none of their own programs (that needs a 32-bit Wine): their Kestrix
# package is written by the x64 package writer, with the same package settings.
# Extra arguments for every configure: PLUGIN_CMAKE_ARGS.
set -euo pipefail
if [[ -n "${1:-}" ]]; then
    out=$(realpath -m -- "$1")
else
    out=$(realpath -m -- "$(dirname "$0")/../build-plugins/windows")
fi
cd "$(dirname "$0")/.."
./scripts/setup.sh windows
x64_versions=(2008 2009 2010 2011 2012 2013 2014 2015 2016 2016ex2)
x86_versions=(2008 2009 2010 2011 2012 2013)

# configure_and_build PROCESSOR VERSION [CMAKE ARGUMENT]...
configure_and_build() {
    local processor=$1 version=$2
    shift 2
    local toolchain=mingw-x64 dir="build-plugins/win64-$version"
    if [[ $processor == x32 ]]; then
        toolchain=mingw-x86 dir="build-plugins/win32-$version"
    fi
    local libzip
    libzip=$(./scripts/build-libzip.sh build-deps "$toolchain")
    echo "== host $version, Windows $processor"
    mkdir -p "$dir"
    # shellcheck disable=SC2086
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DHOST_VERSION="$version" -DSELF_CONTAINED_PLUGINS=ON \
        -DLIBZIP_STATIC_DIR="$libzip" -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
        ${PLUGIN_CMAKE_ARGS:-} "$@" >"$dir/configure.log" 2>&1 || {
        cat "$dir/configure.log" >&2
        return 1
    }
    cmake --build "$dir" --target plugins
    for name in motionArk Kestrix lensPeek; do
        cp "$dir/plugins/${name}_${version}${processor}.mll" "$out/"
    done
}

mkdir -p "$out"
for v in "${x64_versions[@]}"; do
    configure_and_build x64 "$v"
done
# The package writer of the newest x64 build, run under its Wine, writes the x86 packages.
writer="$PWD/build-plugins/win64-${x64_versions[-1]}"
for v in "${x86_versions[@]}"; do
    configure_and_build x32 "$v" -DKXPACK_PROGRAM="$writer/wine-run;$writer/bin/kxpack.exe"
done
# Version-independent files that ship next to the plug-ins.
find "build-plugins/win64-${x64_versions[-1]}/plugins" -maxdepth 1 -type f ! -name '*.mll' \
    -exec cp {} "$out/" \;
echo "Windows plug-ins of every host version in $out:"
ls "$out"
