#!/usr/bin/env bash
# Builds the three plug-ins for every host version and gathers them in one folder:
#   scripts/plugins.sh [FOLDER]   (default build-plugins/all in the project folder; a relative
#                                 FOLDER is taken from the folder it is called from)
# FOLDER gets motionArk_VERSIONx64.so, Kestrix_VERSIONx64.so and lensPeek_VERSIONx64.so for
# VERSION 2008 … 2016, 2016ex2, and the files that ship next to them (the Kestrix package, the
# lensPeek cursors and icons). One release build per version in build-plugins/VERSION, of the
# plug-ins only (PLUGINS_ONLY: against the host API headers alone, linked without the host
# library), so each build is also the check that every plug-in source compiles against the API
# of its host version. The plug-ins are self-contained (SELF_CONTAINED_PLUGINS): the C++ runtime
# and Kestrix's libzip (scripts/build-libzip.sh, from Debian's source package), zlib and
# Boost.Nowide are linked in statically, so each needs only the C runtime and the host.
# Extra arguments for every configure: PLUGIN_CMAKE_ARGS.
set -euo pipefail
# FOLDER is taken from where the script is called; the default lies in the project folder.
if [[ -n "${1:-}" ]]; then
    out=$(realpath -m -- "$1")
else
    out=$(realpath -m -- "$(dirname "$0")/../build-plugins/all")
fi
cd "$(dirname "$0")/.."
./scripts/setup.sh deliverables
# One static libzip for every version's Kestrix, built once from Debian's source package and
# kept in build-deps/.
libzip=$(./scripts/build-libzip.sh build-deps)
versions=(2008 2009 2010 2011 2012 2013 2014 2015 2016 2016ex2)

# The configures run side by side (each one mostly waits on the compiler checks).
pids=()
for v in "${versions[@]}"; do
    mkdir -p "build-plugins/$v"
    # shellcheck disable=SC2086
    cmake -S . -B "build-plugins/$v" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOST_VERSION="$v" \
        -DPLUGINS_ONLY=ON -DSELF_CONTAINED_PLUGINS=ON -DLIBZIP_STATIC_DIR="$libzip" \
        ${PLUGIN_CMAKE_ARGS:-} \
        >"build-plugins/$v/configure.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!versions[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "configure for host ${versions[$i]} failed:" >&2
        cat "build-plugins/${versions[$i]}/configure.log" >&2
        failed=1
    fi
done
((failed == 0)) || exit 1

# The builds run one after another, each on every core; with a compiler cache (CI sets one), a
# version whose headers read as an earlier one's reuses its compiler output.
mkdir -p "$out"
for v in "${versions[@]}"; do
    echo "== host $v"
    cmake --build "build-plugins/$v" --target plugins
    for name in motionArk Kestrix lensPeek; do
        cp "build-plugins/$v/plugins/${name}_${v}x64.so" "$out/"
    done
done
# Version-independent files that ship next to the plug-ins.
find "build-plugins/${versions[-1]}/plugins" -maxdepth 1 -type f ! -name '*.so' -exec cp {} "$out/" \;
echo "plug-ins of every host version in $out:"
ls "$out"
