#!/usr/bin/env bash
# bench/cal.sh [RUNS]   (default 200)
#
# Times dalvorin-cal against ncal side by side in one hyperfine run, for a month and for a
# whole year, each program started directly (no shell between), its output thrown away.
# dalvorin-cal reads the marks file Dalvorin ships (data/reddates.ini) as the system's, as an
# installed program does, and prints the named days under the calendar; ncal prints its plain
# calendar. Both are asked for the same month and year. Medians and the ratio are reported,
# never judged against a clock here.
set -euo pipefail

runs=${1:-200}
if [[ ! $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bench/cal.sh [RUNS]   (RUNS > 0, default 200)" >&2
    exit 2
fi

cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target dalvorin-cal

for tool in hyperfine ncal python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "bench/cal.sh: $tool is missing (scripts/bootstrap.sh installs it)" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The shipped file as the system's marks file; no file of the user's own.
mkdir -p "$tmp/system/dalvorin" "$tmp/home"
cp data/reddates.ini "$tmp/system/dalvorin/reddates.ini"
export XDG_CONFIG_DIRS=$tmp/system XDG_CONFIG_HOME=$tmp/home
cal=$PWD/build/release/cli/dalvorin-cal

# The named days are printed: the program did read the marks file.
if ! "$cal" 1 2025 | grep -q "Рождество Христово"; then
    echo "bench/cal.sh: dalvorin-cal did not read the shipped marks file" >&2
    exit 1
fi

hyperfine -N --warmup 20 --runs "$runs" --export-json "$tmp/month.json" \
    -n "dalvorin-cal 1 2025" "$cal 1 2025" -n "ncal 1 2025" "ncal 1 2025" >&2
hyperfine -N --warmup 20 --runs "$runs" --export-json "$tmp/year.json" \
    -n "dalvorin-cal 2025" "$cal 2025" -n "ncal -y 2025" "ncal -y 2025" >&2

python3 - "$tmp/month.json" "$tmp/year.json" <<'EOF'
import json, sys
runs = len(json.load(open(sys.argv[1]))["results"][0]["times"])
print("\nMedians of %d runs each, in milliseconds (ratio: dalvorin-cal / ncal):" % runs)
for path in sys.argv[1:]:
    results = json.load(open(path))["results"]
    ours, theirs = results[0], results[1]
    print("  %-22s %7.2f    %-16s %7.2f    ratio %.2f" % (ours["command"], ours["median"] * 1000,
          theirs["command"], theirs["median"] * 1000, ours["median"] / theirs["median"]))
EOF
