#!/usr/bin/env bash
# scripts/setup.sh run by a user who is not root, with packages missing: through sudo where
# there is one, else it stops before apt-get with the command to run as root.
#   SetupNonRootTest.sh SOURCE_DIR
# Runs as root (it then takes the "nobody" user) or as any other user. The commands setup.sh
# calls are stand-ins in a folder of their own: every package reads as missing, and apt-get and
# sudo only note their arguments.
set -euo pipefail
setup="$(realpath "$1")/scripts/setup.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

as_user=()
if ((EUID == 0)); then
    as_user=("$(command -v setpriv)" --reuid=65534 --regid=65534 --clear-groups)
fi
bash=$(command -v bash)

# stand_ins FOLDER [sudo]: grep, a dpkg-query that knows no package, an apt-get that notes its
# arguments, and with "sudo" a sudo that notes its own and runs the rest.
stand_ins() {
    mkdir -p "$1"
    ln -s "$(command -v grep)" "$1/grep"
    printf '#!%s\nexit 1\n' "$bash" >"$1/dpkg-query"
    printf '#!%s\necho "apt-get $*" >>"%s/calls"\n' "$bash" "$work" >"$1/apt-get"
    if [[ "${2:-}" == sudo ]]; then
        printf '#!%s\necho "sudo $*" >>"%s/calls"\nshift\n"$@"\n' "$bash" "$work" >"$1/sudo"
    fi
    chmod 755 "$1"/*
}

status=0
fail() { echo "FAIL $1"; status=1; }

stand_ins "$work/no-sudo"
: >"$work/calls"
chmod 666 "$work/calls"
if PATH="$work/no-sudo" "${as_user[@]}" "$bash" "$setup" >"$work/out" 2>&1; then
    fail "no-sudo: setup.sh succeeded without root"
elif ! grep -qF "needs root; as root, run:" "$work/out" ||
    ! grep -qF "apt-get install cmake ninja-build" "$work/out"; then
    fail "no-sudo: no hint to run apt-get as root:"; cat "$work/out"
elif [[ -s "$work/calls" ]]; then
    fail "no-sudo: apt-get ran:"; cat "$work/calls"
else
    echo "ok no-sudo"
fi

stand_ins "$work/with-sudo" sudo
: >"$work/calls"
if ! PATH="$work/with-sudo" "${as_user[@]}" "$bash" "$setup" >"$work/out" 2>&1; then
    fail "with-sudo: setup.sh failed:"; cat "$work/out"
elif ! grep -q "^sudo --preserve-env=DEBIAN_FRONTEND apt-get update" "$work/calls" ||
    ! grep -q "^apt-get install -y -qq cmake ninja-build" "$work/calls"; then
    fail "with-sudo: apt-get did not run through sudo:"; cat "$work/calls"
else
    echo "ok with-sudo"
fi
exit $status
