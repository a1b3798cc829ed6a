#!/usr/bin/env bash
# Builds the libzip the deliverables link statically, once, from Debian's source package of the
# installed libzip-dev's version: zlib only (no bzip2, xz, zstd or crypto), a static library of
# position-independent code, no tools, tests, examples or manual.
#   scripts/build-libzip.sh [DEPS_DIR] [TARGET]   (default build-deps; prints the install folder)
# TARGET: linux (the default, the system's compiler), mingw-x64 or mingw-x86 (Windows, with the
# MinGW-w64 toolchain of cmake/toolchains/ and zlib from libz-mingw-w64-dev).
# The install folder DEPS_DIR/libzip-VERSION (linux) or DEPS_DIR/libzip-VERSION-TARGET
# (include/, lib/libzip.a) is kept and reused while the version stays; the sources are fetched
# with apt-get source into DEPS_DIR/src (the set-up with "deliverables" or "windows" adds the
# source entry it needs) and are never part of the project.
set -euo pipefail
deps=$(realpath -m -- "${1:-$(dirname "$0")/../build-deps}")
target=${2:-linux}
version=$(dpkg-query -W -f='${source:Version}' libzip-dev)
toolchain=()
case "$target" in
linux) prefix="$deps/libzip-$version" ;;
mingw-x64 | mingw-x86)
    prefix="$deps/libzip-$version-$target"
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$(realpath -- "$(dirname "$0")/../cmake/toolchains/$target.cmake")")
    ;;
*)
    echo "build-libzip: unknown target \"$target\" (linux, mingw-x64, mingw-x86)" >&2
    exit 2
    ;;
esac
if [[ -f "$prefix/lib/libzip.a" && -f "$prefix/include/zip.h" ]]; then
    echo "$prefix"
    exit 0
fi

upstream=${version#*:}
upstream=${upstream%-*}
src="$deps/src"
build="$prefix-build"
rm -rf "$build" "$prefix"
mkdir -p "$src"
# One source tree serves every target; it is fetched again only when it is missing.
if [[ ! -f "$src/libzip-$upstream/CMakeLists.txt" ]]; then
    rm -rf "$src/libzip-$upstream"
    (cd "$src" && apt-get source -qq "libzip=$version") >&2
fi
[[ -f "$src/libzip-$upstream/CMakeLists.txt" ]] || {
    echo "build-libzip: apt-get source libzip=$version gave no $src/libzip-$upstream" >&2
    exit 1
}
cmake -S "$src/libzip-$upstream" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >&2
cmake --build "$build" >&2
cmake --install "$build" >&2
echo "$prefix"
