#!/usr/bin/env bash
# Set-up, the build of what the tour runs (the stand-in host, hostsim, the plug-ins and the
# Kestrix package writer: build preset "tour"; the tests and benchmarks are left to
# scripts/test.sh) and the tour: every plug-in at work in the stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset tour
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd examples
../build/bin/hostsim --workspace "$work" tour.mel
