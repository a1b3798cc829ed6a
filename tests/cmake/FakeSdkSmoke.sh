#!/usr/bin/env bash
# Builds the plug-ins with HOST_SDK_DIR set to a stand-in for the host's SDK: the API headers of
# host/include laid out as the SDK lays them out (include/maya/, the host version carried by the
# headers), the stand-in host library as lib/libOpenMaya.so and empty OpenMayaAnim, OpenMayaUI
# and Foundation libraries. Checks that the three plug-ins build and link against that folder
# alone, and that no stand-in target is part of such a build. The headers are host/include's own,
# so this checks only the CMake set-up and the link path, not whether those headers match the
# real host's API (the API probes, tests/apiprobes, check shapes per host version).
#   FakeSdkSmoke.sh HOST_LIBRARY [VERSION]   (libhostapi.so of a build for host VERSION, default
#                                            2016ex2)
set -euo pipefail
cd "$(dirname "$0")/../.."
host_library=$(realpath "$1")
version="${2:-2016ex2}"
case "$version" in
2016ex2) api_version=201650 ;;
*) api_version="${version}00" ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sdk="$work/sdk"
mkdir -p "$sdk/include/maya" "$sdk/lib"
cp host/include/*.h "$sdk/include/maya/"
# The SDK's headers state their own version in MTypes.h; the stand-in's take it from the build.
sed -i "s/^#pragma once\$/#pragma once\n#define MAYA_API_VERSION $api_version/" "$sdk/include/maya/MTypes.h"
grep -q "^#define MAYA_API_VERSION $api_version\$" "$sdk/include/maya/MTypes.h"
cp "$host_library" "$sdk/lib/libOpenMaya.so"
for name in OpenMayaAnim OpenMayaUI Foundation; do
    c++ -shared -x c++ /dev/null -o "$sdk/lib/lib$name.so"
done

cmake -S . -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOST_VERSION="$version" \
    -DHOST_SDK_DIR="$sdk" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
if cmake --build "$work/build" --target help | grep -E '^(hostapi|hostsim|plugin_api_check|host_tests)\b'; then
    echo "FAIL: a build against the SDK holds stand-in targets (above)"
    exit 1
fi
cmake --build "$work/build"
for name in motionArk Kestrix lensPeek; do
    file="$work/build/plugins/${name}_${version}x64.so"
    [[ -f "$file" ]] || { echo "FAIL: $file was not built"; exit 1; }
done
echo "ok: the three plug-ins build against the SDK folder alone"
