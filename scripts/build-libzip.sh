#!/usr/bin/env bash
# Builds the libzip the deliverables link statically, once, from Debian's source package of the
# installed libzip-dev's version: zlib only (no bzip2, xz, zstd or crypto), a static library of
# position-independent code, no tools, tests, examples or manual.
#   scripts/build-libzip.sh [DEPS_DIR]   (default build-deps; prints the install folder)
# The install folder DEPS_DIR/libzip-VERSION (include/, lib/libzip.a) is kept and reused while
# the version stays; the sources are fetched with apt-get source into DEPS_DIR/src (the set-up
# with "deliverables" adds the source entry it needs) and are never part of the project.
set -euo pipefail
deps=$(realpath -m -- "${1:-$(dirname "$0")/../build-deps}")
version=$(dpkg-query -W -f='${source:Version}' libzip-dev)
prefix="$deps/libzip-$version"
if [[ -f "$prefix/lib/libzip.a" && -f "$prefix/include/zip.h" ]]; then
    echo "$prefix"
    exit 0
fi

upstream=${version#*:}
upstream=${upstream%-*}
src="$deps/src"
build="$deps/libzip-$version-build"
rm -rf "$src/libzip-$upstream" "$build" "$prefix"
mkdir -p "$src"
(cd "$src" && apt-get source -qq "libzip=$version") >&2
[[ -f "$src/libzip-$upstream/CMakeLists.txt" ]] || {
    echo "build-libzip: apt-get source libzip=$version gave no $src/libzip-$upstream" >&2
    exit 1
}
cmake -S "$src/libzip-$upstream" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >&2
cmake --build "$build" >&2
cmake --install "$build" >&2
echo "$prefix"
