#!/usr/bin/env bash
# Builds and runs every test on a fresh Debian 12 machine: installs the packages, builds the
# ci preset (warnings are errors) and the browser build (tools/build-web.sh, which installs
# what it needs), runs the ci suites with the browser tests among them (headless Chromium),
# runs each fuzz target for a bounded time, then builds and runs the same suites but the
# browser's under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Node.js is found when the ci tree is configured with the browser tests.
tools/install-web-deps.sh

jobs=$(nproc)
fuzz_seconds=${TARVOLO_FUZZ_SECONDS:-20}

cmake --preset ci -DTARVOLO_WEB_TESTS=ON >/dev/null
cmake --build --preset ci -j "$jobs"
tools/build-web.sh -j "$jobs"
ctest --preset ci -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# The fuzzers run side by side: each is bounded by wall-clock time, not by work.
fuzz_dir=$(mktemp -d)
pids=()
for fuzzer in build/fuzz/tests/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=${fuzzer##*/fuzz_}
    mkdir -p "$fuzz_dir/$name/corpus" "$fuzz_dir/$name/artifacts"
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$fuzz_dir/$name/corpus/"
    # A target with a dictionary of its format's tokens gets it; a single allocation above
    # 512 MB is a fault (no input of ours needs one), so a header that claims a huge picture
    # or count is caught even when the machine could give the memory.
    options=(-max_total_time="$fuzz_seconds" -print_final_stats=0 -malloc_limit_mb=512)
    [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="tests/fuzz/$name.dict")
    echo "fuzzing $name for ${fuzz_seconds}s"
    "$fuzzer" "${options[@]}" -artifact_prefix="$fuzz_dir/$name/artifacts/" \
        "$fuzz_dir/$name/corpus" >"$fuzz_dir/$name.log" 2>&1 &
    pids+=("$!:$name")
done
fuzz_failed=0
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        name=${entry#*:}
        echo "fuzzer $name found a fault:"
        grep -vE '^#[0-9]+' "$fuzz_dir/$name.log" | tail -n 40
        fuzz_failed=1
    fi
done
rm -rf "$fuzz_dir"
[ "$fuzz_failed" -eq 0 ] || exit 1

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
