#!/usr/bin/env bash
# Fuzzes the marks-file reader (fuzz/fuzz_marks.cpp) and the marking of a day in a marks file
# (fuzz/fuzz_marksedit.cpp) for SECONDS seconds in all, 60 unless given, half each.
#   scripts/fuzz.sh [SECONDS]
# The seeds in tests/data/marks-corpus are replayed through both first, then libFuzzer works
# on a copy of them per target, in build/fuzz/corpus (the reader) and
# build/fuzz/corpus-marksedit (the edit), which it keeps growing across runs; tests/ is never
# written to. A crash, a broken check, a leak or a hang leaves its input in
# build/fuzz/artifacts/, named after its target, and the script then prints where and exits
# non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if [[ ! "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

scripts/bootstrap.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_marks fuzz_marksedit

build=$PWD/build/fuzz
seeds=$PWD/tests/data/marks-corpus
artifacts=$build/artifacts
# Each target grows a corpus of its own: what is new to one says little to the other.
targets=(fuzz_marks fuzz_marksedit)
declare -A corpus=([fuzz_marks]=$build/corpus [fuzz_marksedit]=$build/corpus-marksedit)
# SECONDS is the time of the whole run, shared between the targets, each getting at least one.
first=$(( seconds / 2 > 0 ? seconds / 2 : 1 ))
rest=$(( seconds - first > 0 ? seconds - first : 1 ))
declare -A share=([fuzz_marks]=$first [fuzz_marksedit]=$rest)
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
    mkdir -p "${corpus[$target]}"
    cp "$seeds"/* "${corpus[$target]}"/
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Artifacts from earlier runs stay for inspection; only those newer than this mark are ours.
started=$build/.fuzz-started
touch "$started"

report() {
    local found
    found=$(find "$artifacts" -type f -newer "$started" | sort)
    if [[ -n "$found" ]]; then
        echo "fuzz: libFuzzer stopped on these inputs:" >&2
        echo "$found" | sed 's/^/  /' >&2
    fi
}

for target in "${targets[@]}"; do
    echo "=== Replaying the seed corpus through $target"
    # Files given one by one are only run, never added to or rewritten.
    if ! "$build/fuzz/$target" -timeout=10 "$seeds"/*; then
        echo "fuzz: a seed in $seeds fails $target; the output above names it" >&2
        exit 1
    fi
done

for target in "${targets[@]}"; do
    echo "=== Fuzzing $target for ${share[$target]} s"
    status=0
    "$build/fuzz/$target" -max_total_time="${share[$target]}" -max_len=65536 -timeout=10 \
        -dict="$PWD/fuzz/marks.dict" -artifact_prefix="$artifacts/$target-" \
        -print_final_stats=1 "${corpus[$target]}" || status=$?
    if [[ $status -ne 0 ]]; then
        report
        echo "fuzz: $target: libFuzzer exited with status $status" >&2
        exit 1
    fi
    echo "fuzz: $target: no failure in ${share[$target]} s; corpus:" \
        "$(find "${corpus[$target]}" -type f | wc -l) inputs in ${corpus[$target]}"
done
