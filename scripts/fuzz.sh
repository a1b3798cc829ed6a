#!/usr/bin/env bash
# Builds the libFuzzer targets and fuzzes each for a bounded time:
#   scripts/fuzz.sh [SECONDS]   (default 30, per target)
# Targets: the host language, the Kestrix package reader and the zip archive reader.
# Inputs that crash, hang or trip a sanitizer are left in build-fuzz/artifacts/; new inputs go
# to build-fuzz/corpus/ (merge them into the stored corpus with libFuzzer's -merge=1).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

runtime="$(clang++ --print-runtime-dir 2>/dev/null)/libclang_rt.fuzzer-$(uname -m).a"
if [[ ! -f "$runtime" ]]; then
    echo "fuzzing skipped: the libFuzzer runtime ($runtime) is not installed (libclang-rt-14-dev)"
    exit 0
fi

# Each target starts from its stored corpus (valid inputs, and inputs earlier runs found to reach
# further), so that even a short run goes past the first bytes; without one it would not.
for stored in tests/host/fuzz/corpus tests/kestrix/fuzz/corpus/package tests/kestrix/fuzz/corpus/archive; do
    if [[ -z "$(ls -A "$stored" 2>/dev/null)" ]]; then
        echo "fuzz: the stored corpus $stored is missing or empty" >&2
        exit 1
    fi
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build-fuzz/artifacts

echo "-- host language, ${seconds} s"
mkdir -p build-fuzz/corpus/host
build-fuzz/bin/host_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -detect_leaks=0 -dict=tests/host/fuzz/host.dict \
    -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
    build-fuzz/corpus/host tests/host/fuzz/corpus

for target in package archive; do
    echo "-- Kestrix $target reader, ${seconds} s"
    mkdir -p "build-fuzz/corpus/$target"
    "build-fuzz/bin/kestrix_fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
        "build-fuzz/corpus/$target" "tests/kestrix/fuzz/corpus/$target"
done
