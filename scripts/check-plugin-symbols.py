#!/usr/bin/env python3
"""Checks host version deliverables built with PLUGINS_ONLY against the stand-in host.

    check-plugin-symbols.py DELIVERABLES_DIR VERSION=BUILD_DIR...

Those plug-ins link without the host library, as host plug-ins do, and leave the host's symbols
to the process that loads them. For every NAME_VERSIONx64.so in DELIVERABLES_DIR this takes the
symbols the module leaves undefined, drops those its own libraries define (the C and C++
runtimes, libzip, ...) and requires every other one to be defined by the stand-in host library
(lib/libhostapi.so) of the given build for that version, or, where none is given, of the build
for the nearest later version given: the host API only gains members from one version to the
next, so a later stand-in defines everything an earlier plug-in can reach. The plug-ins of a
version given exactly are then loaded and unloaded in that build's hostsim.
"""
import os
import functools
import re
import subprocess
import sys
import tempfile

VERSIONS = ["2008", "2009", "2010", "2011", "2012", "2013", "2014", "2015", "2016", "2016ex2"]
PLUGINS = ["motionArk", "Kestrix", "lensPeek"]


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


@functools.lru_cache(maxsize=None)
def dynamic_symbols(path, undefined):
    """The names of a library's dynamic symbols, defined or (strongly) undefined ones."""
    flag = "--undefined-only" if undefined else "--defined-only"
    names = set()
    for line in run(["nm", "-D", flag, path]).splitlines():
        parts = line.split()
        if len(parts) < 2 or (undefined and parts[-2] != "U"):
            continue
        names.add(parts[-1].split("@")[0])
    return frozenset(names)


def needed_libraries(path):
    """The paths of the shared libraries a module needs, as the loader resolves them."""
    libraries = []
    for line in run(["ldd", path]).splitlines():
        if "not found" in line:
            raise SystemExit(f"FAIL: {path}: a library it needs is not found: {line.strip()}")
        # "libc.so.6 => /lib/.../libc.so.6 (0x...)", and the loader as "/lib64/ld-linux... (0x...)"
        match = re.search(r"(?:=>\s*|^\s*)(/\S+)\s*\(", line)
        if match:
            libraries.append(match.group(1))
    return libraries


def stand_in_for(version, builds):
    """The build given for a version, or for the nearest later version given."""
    for later in VERSIONS[VERSIONS.index(version):]:
        if later in builds:
            return later, builds[later]
    raise SystemExit(f"FAIL: no stand-in host build given for host {version} or later")


def open_symbols(module):
    undefined = set(dynamic_symbols(module, undefined=True))
    for library in needed_libraries(module):
        undefined -= dynamic_symbols(library, undefined=False)
    return undefined


def check_symbols(folder, builds):
    failed = False
    host_symbols = {}
    for version in VERSIONS:
        stand_in, build = stand_in_for(version, builds)
        if stand_in not in host_symbols:
            host_symbols[stand_in] = dynamic_symbols(os.path.join(build, "lib", "libhostapi.so"), False)
        for name in PLUGINS:
            module = os.path.join(folder, f"{name}_{version}x64.so")
            if not os.path.isfile(module):
                print(f"FAIL: {module} is missing")
                failed = True
                continue
            missing = sorted(open_symbols(module) - host_symbols[stand_in])
            if missing:
                failed = True
                print(f"FAIL: {os.path.basename(module)} needs symbols the stand-in host "
                      f"{stand_in} does not define:")
                print(run(["c++filt"], input="\n".join(missing)))
    return not failed


def check_loading(folder, builds):
    """Loads and unloads the plug-ins of every version given exactly in that build's runner."""
    failed = False
    script = "".join(f"loadPlugin {n}; unloadPlugin {n};" for n in PLUGINS)
    for version, build in builds.items():
        hostsim = os.path.abspath(os.path.join(build, "bin", "hostsim"))
        with tempfile.TemporaryDirectory() as work:
            result = subprocess.run([hostsim, "--plugin-path", os.path.abspath(folder), "-c", script],
                                    cwd=work, capture_output=True, text=True)
        if result.returncode != 0 or "// Error: loadPlugin" in result.stdout + result.stderr:
            failed = True
            print(f"FAIL: the host {version} plug-ins do not load in {hostsim}:")
            print(result.stdout + result.stderr)
    return not failed


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    builds = dict(arg.split("=", 1) for arg in sys.argv[2:])
    unknown = [v for v in builds if v not in VERSIONS]
    if unknown:
        raise SystemExit(f"unknown host version: {unknown}")
    ok = check_symbols(folder, builds) and check_loading(folder, builds)
    if not ok:
        sys.exit(1)
    print(f"ok: every plug-in in {folder} needs only symbols the stand-in host defines, and "
          f"loads in the stand-in host of {', '.join(builds)}")


main()
