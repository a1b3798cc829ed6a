#!/usr/bin/env bash
# Configuring with HOST_SDK_DIR naming a folder that is not the host's SDK stops with a message
# that says what is missing:
#   HostSdkConfigureTest.sh SOURCE_DIR GENERATOR C_COMPILER CXX_COMPILER
set -euo pipefail
source_dir=$1 generator=$2 c_compiler=$3 cxx_compiler=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# expect_refusal CASE SDK_DIR TEXT: configure fails and its output holds TEXT.
expect_refusal() {
    local name=$1 sdk=$2 text=$3
    if cmake -S "$source_dir" -B "$work/build-$name" -G "$generator" \
        -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler" \
        -DHOST_SDK_DIR="$sdk" >"$work/$name.log" 2>&1; then
        echo "FAIL $name: configure succeeded with HOST_SDK_DIR=$sdk"
        return 1
    fi
    # CMake wraps long messages; compare with the line breaks and indents folded into spaces.
    if ! tr -s ' \n' '  ' <"$work/$name.log" | grep -qF "$text"; then
        echo "FAIL $name: configure output lacks: $text"
        cat "$work/$name.log"
        return 1
    fi
    echo "ok $name"
}

mkdir -p "$work/empty" "$work/headers-only/include/maya" "$work/headers-only/lib"
touch "$work/headers-only/include/maya/MFnPlugin.h"

status=0
expect_refusal empty "$work/empty" \
    "holds no host SDK headers (include/maya/MFnPlugin.h is missing)" || status=1
expect_refusal missing "$work/no-such-folder" \
    "holds no host SDK headers (include/maya/MFnPlugin.h is missing)" || status=1
expect_refusal headers-only "$work/headers-only" \
    "its lib/ folder has no OpenMaya library (libOpenMaya.so)" || status=1
exit $status
