#!/usr/bin/env python3
"""Checks that the stand-in host's layers use only the layers below them.

The layers are the folders of host/src and of host/hostsim/include/hostsim (a header there
belongs to the layer whose folder it sits in). The check reads the #include lines of every
source and header of them, so it needs no build and gives the same answer for every build:

    check-host-layers.py [ROOT]   ROOT: the project folder (default: the one holding this script)

An include ties the including file's layer to the layer of the file it names:
"<hostsim/LAYER/X.h>", "LAYER/X.h" (from host/src), "X.h" (beside the including file), and the
host API headers "<MX.h>" of host/include, which the api layer defines; VOCABULARY lists the
API headers any layer may include, ALLOWED the few a lower layer keeps on purpose (left out of
the report). A header of the stand-in outside any layer folder passes on what it includes.

It prints each layer with the layers it uses, lowest layer first, then fails on a layer that
includes one that is not below it (an upward include) and on layers that use one another in a
cycle, naming the include lines that tie them.
"""
import pathlib
import re
import sys

# Each layer with the layers directly below it; a layer may use every layer below it, directly
# or through others.
BELOW = {
    "base": [],
    "lang": ["base"],
    "dg": ["base"],
    "core": ["lang"],
    "anim": ["dg"],
    "ui": ["dg"],
    "api": ["core", "anim", "ui"],
    "builtins": ["api"],
}

# Host API headers that declare only what every layer names: the export macro and integer
# types, the type symbols, the status value. The api layer defines the other API headers.
VOCABULARY = {"MTypes.h", "MFn.h", "MStatus.h"}

# API headers that a layer below the api layer includes on purpose, by layer or by file, each
# with why.
ALLOWED = {
    # The host fires the scene messages under the API's own numbers.
    ("core", "MSceneMessage.h"),
    # Curve nodes keep their curve and tangent types as the API numbers them.
    ("anim", "MFnAnimCurve.h"),
    # The plug-in loader calls a plug-in's entry points, which take the plug-in's MObject.
    ("host/src/core/PluginLoader.h", "MObject.h"),
    ("host/src/core/PluginLoader.cpp", "MObject.h"),
    ("host/src/core/PluginLoader.cpp", "hostsim/api/ApiAccess.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def below(layer):
    """Every layer under a layer."""
    seen, todo = set(), list(BELOW[layer])
    while todo:
        lower = todo.pop()
        if lower not in seen:
            seen.add(lower)
            todo.extend(BELOW[lower])
    return seen


class Tree:
    def __init__(self, root):
        self.root = root
        self.src = root / "host" / "src"
        self.hostsim = root / "host" / "hostsim" / "include"
        self.api = root / "host" / "include"

    def rel(self, path):
        return path.relative_to(self.root).as_posix()

    def layer_of(self, path):
        """The layer of a stand-in source or header, None for a header outside any layer."""
        for top in (self.src, self.hostsim / "hostsim"):
            if top in path.parents:
                parts = path.relative_to(top).parts
                return parts[0] if len(parts) > 1 else None
        return None

    def files(self):
        """The sources and headers of the layers, and the stand-in headers outside them."""
        found = []
        for top in (self.src, self.hostsim):
            found += [p for p in top.rglob("*") if p.suffix in (".cpp", ".h") and p.is_file()]
        return sorted(found)

    def resolve(self, including, bracket, name):
        """What an include names: ("file", path), ("api", header) or None for other headers."""
        candidates = [self.hostsim / name, self.src / name]
        if bracket == '"':
            candidates.insert(0, including.parent / name)
        for c in candidates:
            if c.is_file():
                return ("file", c.resolve())
        if (self.api / name).is_file():
            return ("api", name)
        if name.startswith("hostsim/"):
            raise SystemExit(f"{self.rel(including)}: includes {name}, which does not exist")
        return None


def main(args):
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    tree = Tree(root.resolve())
    files = tree.files()
    if not any(tree.layer_of(f) for f in files):
        print(f"no stand-in host sources under {root}", file=sys.stderr)
        return 2
    unknown = sorted({tree.layer_of(f) for f in files} - set(BELOW) - {None})
    if unknown:
        print(f"host folders outside the layers: {' '.join(unknown)}", file=sys.stderr)
        return 1

    # The layers each file's includes reach, with the include that reaches each; a header
    # outside any layer passes on what it includes.
    direct = {}
    for f in files:
        text = f.read_text(encoding="utf-8", errors="replace")
        direct[f] = [(m.group(2), tree.resolve(f, m.group(1), m.group(2)))
                     for m in INCLUDE.finditer(text)]

    def reached(f, seen=()):
        out = []
        for name, target in direct.get(f, []):
            if target is None:
                continue
            kind, what = target
            if kind == "api":
                if what not in VOCABULARY:
                    out.append((name, "api", name))
            elif tree.layer_of(what) is not None:
                out.append((name, tree.layer_of(what), name))
            elif what not in seen:
                out += [(name, layer, f"{name} > {end}")
                        for _, layer, end in reached(what, seen + (what,))]
        return out

    uses = {layer: set() for layer in BELOW if any(tree.layer_of(f) == layer for f in files)}
    why = {}  # (user, used) -> the first include line that ties them
    upward = []
    for f in files:
        user = tree.layer_of(f)
        if user is None:
            continue
        for name, used, chain in reached(f):
            allowed = (tree.rel(f), name) in ALLOWED or (user, name) in ALLOWED
            if used == user or allowed:
                continue
            uses[user].add(used)
            why.setdefault((user, used), f"{tree.rel(f)} includes {chain}")
            line = f"  {tree.rel(f)} ({user}) includes {chain} ({used})"
            if used not in below(user) and line not in upward:
                upward.append(line)

    order = list(BELOW)
    for layer in sorted(uses, key=lambda layer: (len(below(layer)), order.index(layer))):
        print(f"{layer}: {' '.join(sorted(uses[layer])) or '-'}")

    failed = False
    if upward:
        failed = True
        print("includes of a layer that is not below the including one:", file=sys.stderr)
        print("\n".join(upward), file=sys.stderr)
    for group in cycles(uses):
        failed = True
        print(f"cycle between host layers: {' '.join(group)}", file=sys.stderr)
        for user in group:
            for used in sorted(uses[user] & set(group)):
                print(f"  {user} -> {used}: {why[(user, used)]}", file=sys.stderr)
    return 1 if failed else 0


def cycles(graph):
    """Tarjan's algorithm: the groups of more than one layer that reach one another."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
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
    return [g for g in groups if len(g) > 1]


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
