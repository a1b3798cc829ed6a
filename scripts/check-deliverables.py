#!/usr/bin/env python3
"""Checks that every deliverable loads from a folder of its own on the host's machine:

    check-deliverables.py DELIVERABLES_DIR

For each of the thirty NAME_VERSIONx64.so, the libraries it needs (readelf -d, NEEDED) must be
the C runtime's (glibc) or the host's own; no C++ runtime (libstdc++, libgcc_s), no libzip,
zlib or other library, and no symbol version of the C++ runtime (GLIBCXX_, CXXABI_, GCC_)."""
import os
import re
import subprocess
import sys

VERSIONS = ["2008", "2009", "2010", "2011", "2012", "2013", "2014", "2015", "2016", "2016ex2"]
PLUGINS = ["motionArk", "Kestrix", "lensPeek"]
C_RUNTIME = {"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "librt.so.1",
             "ld-linux-x86-64.so.2"}
HOST = {"libOpenMaya.so", "libOpenMayaAnim.so", "libOpenMayaUI.so", "libFoundation.so"}


def readelf(option, path):
    return subprocess.run(["readelf", option, "-W", path], check=True, capture_output=True,
                          text=True).stdout


def problems(path):
    found = []
    for name in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", readelf("-d", path)):
        if name not in C_RUNTIME | HOST:
            found.append(f"needs {name}")
    versions = set(re.findall(r"Name: ((?:GLIBCXX|CXXABI|GCC)_[0-9.]+)", readelf("-V", path)))
    found += [f"needs the C++ runtime's symbol version {v}" for v in sorted(versions)]
    return found


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    failed = False
    for version in VERSIONS:
        for plugin in PLUGINS:
            path = os.path.join(folder, f"{plugin}_{version}x64.so")
            if not os.path.isfile(path):
                print(f"FAIL: {path} is missing")
                failed = True
                continue
            for problem in problems(path):
                print(f"FAIL: {os.path.basename(path)} {problem}")
                failed = True
    if failed:
        sys.exit(1)
    print(f"ok: every deliverable in {folder} needs only the C runtime's and the host's libraries")


main()
