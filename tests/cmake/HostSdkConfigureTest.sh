#!/usr/bin/env bash
# Configuring with HOST_SDK_DIR naming a folder that is not the host's SDK, or an SDK of another
# API version than HOST_VERSION's, stops with a message that says what is wrong; an SDK of the
# right version configures:
#   HostSdkConfigureTest.sh SOURCE_DIR GENERATOR C_COMPILER CXX_COMPILER
set -euo pipefail
source_dir=$1 generator=$2 c_compiler=$3 cxx_compiler=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() { # configure CASE SDK_DIR HOST_VERSION
    cmake -S "$source_dir" -B "$work/build-$1" -G "$generator" \
        -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler" \
        -DHOST_SDK_DIR="$2" -DHOST_VERSION="$3" >"$work/$1.log" 2>&1
}

# expect_refusal CASE SDK_DIR HOST_VERSION TEXT...: configure fails and its output holds each TEXT.
expect_refusal() {
    local name=$1 sdk=$2 version=$3 text
    shift 3
    if configure "$name" "$sdk" "$version"; then
        echo "FAIL $name: configure succeeded with HOST_SDK_DIR=$sdk HOST_VERSION=$version"
        return 1
    fi
    for text in "$@"; do
        # CMake wraps long messages; compare with the line breaks and indents folded into spaces.
        if ! tr -s ' \n' '  ' <"$work/$name.log" | grep -qF "$text"; then
            echo "FAIL $name: configure output lacks: $text"
            cat "$work/$name.log"
            return 1
        fi
    done
    echo "ok $name"
}

# fake_sdk FOLDER API_VERSION: the header and library names an SDK has; MTypes.h states
# API_VERSION unless it is empty.
fake_sdk() {
    mkdir -p "$1/include/maya" "$1/lib"
    touch "$1/include/maya/MFnPlugin.h"
    printf '#pragma once\n' >"$1/include/maya/MTypes.h"
    [[ -z "$2" ]] || printf '#define MAYA_API_VERSION %s // the SDK API version\n' "$2" >>"$1/include/maya/MTypes.h"
    for name in OpenMaya OpenMayaAnim OpenMayaUI Foundation; do touch "$1/lib/lib$name.so"; done
}

mkdir -p "$work/empty" "$work/headers-only/include/maya" "$work/headers-only/lib"
touch "$work/headers-only/include/maya/MFnPlugin.h"
fake_sdk "$work/sdk201650" 201650
fake_sdk "$work/sdk201350" 201350
fake_sdk "$work/sdk-unstated" ""

status=0
expect_refusal empty "$work/empty" 2016ex2 \
    "holds no host SDK headers (include/maya/MFnPlugin.h is missing)" || status=1
expect_refusal missing "$work/no-such-folder" 2016ex2 \
    "holds no host SDK headers (include/maya/MFnPlugin.h is missing)" || status=1
expect_refusal headers-only "$work/headers-only" 2016ex2 \
    "its lib/ folder has no OpenMaya library (libOpenMaya.so)" || status=1
expect_refusal version-unstated "$work/sdk-unstated" 2016ex2 \
    "its include/maya/MTypes.h does not state the SDK's API version" || status=1
expect_refusal version-mismatch "$work/sdk201650" 2012 \
    "is of API version 201650 (its include/maya/MTypes.h), but HOST_VERSION is 2012 (API version 201200)" \
    "Configure with -DHOST_VERSION=2016ex2 for this SDK." || status=1
expect_refusal version-unknown "$work/sdk201350" 2013 \
    "is of API version 201350" "None of the host versions this build knows" || status=1
if configure version-match "$work/sdk201650" 2016ex2; then
    echo "ok version-match"
else
    echo "FAIL version-match: an SDK of API version 201650 is refused for HOST_VERSION 2016ex2"
    cat "$work/version-match.log"
    status=1
fi
exit $status
