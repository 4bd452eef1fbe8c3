#!/usr/bin/env bash
# bench/cal.sh [RUNS]   (default 200)
#
# Times dalvorin-cal against ncal side by side in one hyperfine run, for a month and for a
# whole year, each program started directly (no shell between), its output thrown away.
# dalvorin-cal reads the marks file Dalvorin ships (data/reddates.ini) as the system's, as an
# installed program does, and prints the named days under the calendar; ncal prints its plain
# calendar. Both are asked for the same month and year. The medians of the wall time, the mean
# processor time (user + system) of each and their ratios are reported, never judged against a
# clock here.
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
# On a loaded machine the wall time is mostly waiting for a core; the processor time each
# program spent (user + system, hyperfine's means) shows the work itself.
print("\nOf %d runs each (ratio: dalvorin-cal / ncal):" % runs)
print("  %-20s %9s %7s    %-13s %9s %7s    %6s %5s" % ("", "median ms", "cpu ms", "", "median ms",
      "cpu ms", "median", "cpu"))
for path in sys.argv[1:]:
    ours, theirs = json.load(open(path))["results"][:2]
    cpu = lambda r: (r["user"] + r["system"]) * 1000
    print("  %-20s %9.2f %7.2f    %-13s %9.2f %7.2f    %6.2f %5.2f" % (ours["command"],
          ours["median"] * 1000, cpu(ours), theirs["command"], theirs["median"] * 1000, cpu(theirs),
          ours["median"] / theirs["median"], cpu(ours) / cpu(theirs)))
EOF
