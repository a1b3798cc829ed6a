#!/usr/bin/env python3
"""The runner reading a terminal: each statement runs as soon as its last line is typed (before
the end of input), after a prompt; an error ends the statement, not the session, and makes the
exit status 1.

    hostsim_terminal_test.py HOSTSIM"""
import os
import pty
import select
import sys
import time

hostsim = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.execv(hostsim, [hostsim])

seen = b""


def read_until(text, timeout=10):
    """Reads the terminal until text shows; fails when it does not within timeout seconds."""
    global seen
    end = time.time() + timeout
    while text.encode() not in seen:
        ready, _, _ = select.select([fd], [], [], max(0, end - time.time()))
        if not ready:
            sys.exit(f"FAIL: no {text!r} on the terminal; it shows:\n{seen.decode(errors='replace')}")
        try:
            seen += os.read(fd, 4096)
        except OSError:
            sys.exit(f"FAIL: the runner ended before {text!r}; it showed:\n{seen.decode(errors='replace')}")
    # Later checks look at what comes after.
    seen = seen[seen.index(text.encode()) + len(text):]


def typed(line):
    os.write(fd, line.encode() + b"\n")


# (lines typed, what must then show before anything else is typed)
steps = [
    (['print "one\\n";'], "one"),
    # A statement over lines: the second prompt asks for more, the text ";}" in a string does
    # not end it, and a comment after a whole statement does not hold it back.
    (['global proc say(string $s) {', 'print ("said " + $s + ";}\\n");', '}'], "hostsim> "),
    (['say "two"; // a comment'], "said two;}"),
    (['error "bad";'], "// Error: bad"),
    (['print "after the error\\n";'], "after the error"),
]
read_until("hostsim> ")
for lines, expected in steps:
    for i, line in enumerate(lines):
        typed(line)
        if i + 1 < len(lines):
            read_until("> ")
    read_until(expected)

os.write(fd, b"\x04")  # end of input
_, status = os.waitpid(pid, 0)
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 1:
    sys.exit(f"FAIL: exit status {status}, not 1 after a statement stopped on an error")
print("ok: statements run as they are typed; exit status 1 after an error")
