#!/usr/bin/env python3
"""Checks that the stand-in host's source folders (host/src/*) form layers: no cycle.

An object file depends on the folder that defines a symbol it leaves undefined. Folders that
depend on one another, directly or through others, form a cycle; the check fails on one.

    check-host-layers.py [--report] BUILD_DIR   the hostapi objects of a built tree
    check-host-layers.py [--report] OBJECT...   the given object files (.../src/FOLDER/X.o)

It prints each folder with the folders it uses, lowest layer first. With --report a cycle is
shown but does not fail the check.
"""
import pathlib
import subprocess
import sys

# nm types of the symbols an object file defines for others (weak and inline ones left out:
# every user holds its own copy of those).
DEFINED = set("TDBRGS")


def folder_of(obj):
    parts = pathlib.PurePath(obj).parts
    return parts[parts.index("src") + 1] if "src" in parts else None


def objects_in(build_dir):
    """The hostapi objects of a built tree whose source is still there (a source moved to
    another folder leaves its old object behind until the tree is cleaned)."""
    root = pathlib.Path(build_dir) / "host" / "CMakeFiles" / "hostapi.dir" / "src"
    sources = pathlib.Path(__file__).resolve().parent.parent / "host" / "src"
    return sorted(str(p) for p in root.rglob("*.o")
                  if (sources / p.relative_to(root).with_suffix("")).exists())


def symbols(obj):
    out = subprocess.run(["nm", "-P", obj], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        name, kind = fields[0], fields[1]
        if kind == "U":
            undefined.add(name)
        elif kind in DEFINED:
            defined.add(name)
    return defined, undefined


def strongly_connected(graph):
    """Tarjan's algorithm: the folder groups that reach one another."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                n = stack.pop()
                on_stack.discard(n)
                group.append(n)
                if n == node:
                    break
            groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def main(args):
    report_only = "--report" in args
    args = [a for a in args if a != "--report"]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if len(args) == 1 and ";" not in args[0] and pathlib.Path(args[0]).is_dir():
        objs = objects_in(args[0])
    else:  # CTest hands a CMake list (a;b;c) as one argument
        objs = [o for a in args for o in a.split(";") if o]
    objs = [o for o in objs if folder_of(o)]
    if not objs:
        print("no host object files found", file=sys.stderr)
        return 2

    owner = {}  # symbol -> folder that defines it
    needs = {}  # folder -> symbols its objects leave undefined
    for obj in objs:
        folder = folder_of(obj)
        defined, undefined = symbols(obj)
        for s in defined:
            owner[s] = folder
        needs.setdefault(folder, set()).update(undefined)

    graph = {f: set() for f in needs}
    why = {}  # (user, folder used) -> one symbol that ties them, for the report
    for folder, undefined in needs.items():
        for s in sorted(undefined):
            used = owner.get(s)
            if used and used != folder:
                graph[folder].add(used)
                why.setdefault((folder, used), s)

    # Layers: a folder sits one above the highest folder it uses.
    level = {}

    def depth(f, seen=()):
        if f in seen:
            return 0
        if f not in level:
            level[f] = 1 + max((depth(u, seen + (f,)) for u in graph[f]), default=-1)
        return level[f]

    for f in graph:
        depth(f)
    for f in sorted(graph, key=lambda f: (level[f], f)):
        print(f"{f}: {' '.join(sorted(graph[f])) or '-'}")

    cycles = [g for g in strongly_connected(graph) if len(g) > 1]
    for group in cycles:
        print(f"cycle between host/src folders: {' '.join(group)}", file=sys.stderr)
        for user in group:
            for used in sorted(graph[user]):
                if used in group:
                    symbol = subprocess.run(["c++filt", why[(user, used)]], capture_output=True,
                                            text=True).stdout.strip() or why[(user, used)]
                    print(f"  {user} -> {used}: {symbol}", file=sys.stderr)
    return 1 if cycles and not report_only else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
