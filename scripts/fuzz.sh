#!/usr/bin/env bash
# Fuzzes the marks-file reader (fuzz/fuzz_marks.cpp) for SECONDS seconds, 60 unless given.
#   scripts/fuzz.sh [SECONDS]
# The seeds in tests/data/marks-corpus are replayed first, then libFuzzer works on a copy of
# them in build/fuzz/corpus, which it keeps growing across runs; tests/ is never written to.
# A crash, a broken check, a leak or a hang leaves its input in build/fuzz/artifacts/, and
# the script then prints where and exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if [[ ! "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

scripts/bootstrap.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=$PWD/build/fuzz
fuzzer=$build/fuzz/fuzz_marks
seeds=$PWD/tests/data/marks-corpus
corpus=$build/corpus
artifacts=$build/artifacts
mkdir -p "$corpus" "$artifacts"
cp "$seeds"/* "$corpus"/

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

echo "=== Replaying the seed corpus"
# Files given one by one are only run, never added to or rewritten.
if ! "$fuzzer" -timeout=10 "$seeds"/*; then
    echo "fuzz: a seed in $seeds fails; the output above names it" >&2
    exit 1
fi

echo "=== Fuzzing for $seconds s"
status=0
"$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -dict="$PWD/fuzz/marks.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" || status=$?
if [[ $status -ne 0 ]]; then
    report
    echo "fuzz: libFuzzer exited with status $status" >&2
    exit 1
fi
echo "fuzz: no failure in $seconds s; corpus: $(find "$corpus" -type f | wc -l) inputs in $corpus"
