#!/usr/bin/env bash
# Set-up, build and the tour: every plug-in at work in the stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd examples
../build/bin/hostsim --workspace "$work" tour.mel
