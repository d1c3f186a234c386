#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, runs each over its seed
# corpus (every input that once broke it included), then fuzzes each for a
# fixed time, two at a time. Fails on any crash, leak, timeout, memory blow-up
# or broken promise, and says where the input that did it is.
#
#   scripts/fuzz.sh                    every target, 35 s each
#   scripts/fuzz.sh fuzz_xanswer 300   one target for 5 minutes
#   scripts/fuzz.sh "" 0               every target over its seed corpus only
#
# VARNELLO_FUZZ_BUILD_DIR (default build-fuzz) is the build folder; what the
# fuzzer learns and finds stays there (fuzz-corpus/, fuzz-findings/), never in
# the seed corpus of the tree.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARNELLO_FUZZ_BUILD_DIR:-$top/build-fuzz}"
only="${1:-}"
seconds="${2:-35}"

"$top/scripts/setup-deps.sh" --fuzz
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNELLO_FUZZ=ON -DVARNELLO_BUILD_TESTS=OFF -DVARNELLO_BUILD_BENCH=OFF \
    -DVARNELLO_IMPRESS=OFF >/dev/null
if [ -n "$only" ]; then
    cmake --build "$build" --parallel 2 --target "$only"
    targets=("$only")
else
    cmake --build "$build" --parallel 2 --target fuzz_targets
    mapfile -t targets < <(cd "$top/tests/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi

# Leaks fail, third-party ones excepted (tests/fuzz/lsan.supp); undefined
# behaviour stops at once with its stack.
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/tests/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# The seed corpus first: every input there must pass as it is.
regex="^($(IFS='|'; echo "${targets[*]/%/_corpus}"))\$"
ctest --test-dir "$build" -L fuzz -R "$regex" --output-on-failure
if [ "$seconds" = 0 ]; then
    echo "fuzz: the seed corpora only"
    exit 0
fi

# Then new inputs, two targets at a time (one per core).
logs="$build/fuzz-logs"
mkdir -p "$logs"
fuzz_one() {
    local target="$1"
    local corpus="$build/fuzz-corpus/$target"
    local findings="$build/fuzz-findings/$target"
    mkdir -p "$corpus" "$findings"
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$top/tests/fuzz/corpus/$target" >"$logs/$target.log" 2>&1
}
failed=()
pids=()
names=()
wait_first() {
    if ! wait "${pids[0]}"; then
        failed+=("${names[0]}")
    fi
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
}
for target in "${targets[@]}"; do
    if [ ${#pids[@]} -ge 2 ]; then
        wait_first
    fi
    fuzz_one "$target" &
    pids+=($!)
    names+=("$target")
done
while [ ${#pids[@]} -gt 0 ]; do
    wait_first
done

# Executions and coverage (edges and features of our own code) of each.
for target in "${targets[@]}"; do
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log")"
    coverage="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$logs/$target.log" | tail -n 1)"
    echo "$target: ${runs:-?} executions, ${coverage:-no coverage line}"
done
if [ ${#failed[@]} -gt 0 ]; then
    for target in "${failed[@]}"; do
        echo "=== $target failed; the input is in $build/fuzz-findings/$target/" >&2
        tail -n 60 "$logs/$target.log" >&2
    done
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, nothing found"
