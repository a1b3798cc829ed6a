#!/usr/bin/env python3
"""The host layer check on small trees: what it reports and what makes it fail.

    host_layers_test.py CHECK_SCRIPT
"""
import pathlib
import subprocess
import sys
import tempfile

# Every tree holds these: a host API header of the api layer and one of the shared vocabulary.
BASE_TREE = {
    "host/include/MObject.h": "",
    "host/include/MTypes.h": "",
    "host/src/base/Value.cpp": "#include <hostsim/base/Value.h>\n#include <MTypes.h>\n",
    "host/hostsim/include/hostsim/base/Value.h": "#pragma once\n#include <string>\n",
    # ui uses dg only through its own header.
    "host/src/ui/Views.cpp": '#include <hostsim/ui/Views.h>\n#include "ui/Local.h"\n',
    "host/src/ui/Local.h": '#include "Near.h"\n',
    "host/src/ui/Near.h": "",
    "host/hostsim/include/hostsim/ui/Views.h": "#include <hostsim/dg/Scene.h>\n",
    "host/hostsim/include/hostsim/dg/Scene.h": "#include <hostsim/base/Value.h>\n",
    "host/src/api/MObject.cpp": "#include <MObject.h>\n#include <hostsim/ui/Views.h>\n",
}

# name, files added to the tree, exit status, texts the output holds
CASES = [
    ("layered tree", {}, 0, ["base: -", "dg: base", "ui: dg", "api: ui"]),
    ("upward include of a stand-in header",
     {"host/src/dg/Scene.cpp": "#include <hostsim/ui/Views.h>\n"}, 1,
     ["host/src/dg/Scene.cpp (dg) includes hostsim/ui/Views.h (ui)", "cycle between host layers: dg ui"]),
    ("an API class header below the api layer",
     {"host/hostsim/include/hostsim/dg/Node.h": "  #  include <MObject.h>\n"}, 1,
     ["host/hostsim/include/hostsim/dg/Node.h (dg) includes MObject.h (api)"]),
    ("sideways include between layers that do not use each other",
     {"host/src/lang/Parser.cpp": '#include "dg/Scene.h"\n', "host/src/dg/Scene.h": ""}, 1,
     ["host/src/lang/Parser.cpp (lang) includes dg/Scene.h (dg)"]),
    ("a header outside the layers passes on its includes",
     {"host/hostsim/include/hostsim/Old.h": "#include <hostsim/ui/Views.h>\n",
      "host/src/base/Output.cpp": "#include <hostsim/Old.h>\n"}, 1,
     ["host/src/base/Output.cpp (base) includes hostsim/Old.h > hostsim/ui/Views.h (ui)"]),
    ("a missing stand-in header",
     {"host/src/base/Output.cpp": "#include <hostsim/base/Gone.h>\n"}, 1,
     ["includes hostsim/base/Gone.h, which does not exist"]),
    ("a folder outside the layers",
     {"host/src/extra/Thing.cpp": ""}, 1, ["host folders outside the layers: extra"]),
]


def run_case(script, files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {**BASE_TREE, **files}.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main(script):
    failures = 0
    for name, files, status, texts in CASES:
        code, output = run_case(script, files)
        missing = [t for t in texts if t not in output]
        if code != status or missing:
            failures += 1
            print(f"FAIL {name}: exit status {code} (want {status}), missing {missing}\n{output}")
        else:
            print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
