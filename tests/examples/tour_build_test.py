#!/usr/bin/env python3
"""The tour's build (build preset "tour", which scripts/tour.sh uses) makes what the tour runs
and nothing of the tests or benchmarks:

    tour_build_test.py PRESETS_FILE BUILD_DIR

Asks Ninja for every command that building the preset's targets from nothing would run."""
import json
import subprocess
import sys

presets_file, build = sys.argv[1:3]
with open(presets_file) as f:
    presets = {p["name"]: p for p in json.load(f)["buildPresets"]}
targets = presets["tour"]["targets"]
commands = subprocess.run(["ninja", "-C", build, "-t", "commands", *targets], check=True,
                          capture_output=True, text=True).stdout.splitlines()

failed = False
# What the tour runs: the runner, the stand-in host library, the three plug-ins, the package.
for needed in ["bin/hostsim", "lib/libhostapi.so", "plugins/motionArk_", "plugins/Kestrix_",
               "plugins/lensPeek_", "bin/kxpack", "plugins/Kestrix_Data.bin"]:
    if not any(needed in c for c in commands):
        print(f"FAIL: the tour's build does not make {needed}")
        failed = True
# Nothing of the tests or benchmarks: no source of tests/ or bench/, no GoogleTest or Benchmark.
for c in commands:
    if any(part in c for part in ["/tests/", "/bench/", "gtest", "benchmark"]):
        print(f"FAIL: the tour's build runs: {c[:300]}")
        failed = True
if failed:
    sys.exit(1)
print(f"ok: the tour's build ({' '.join(targets)}) runs {len(commands)} commands, none of the "
      "tests or benchmarks")
