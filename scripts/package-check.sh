#!/usr/bin/env bash
# Checks what `make package` built as a distribution would: lintian on the package, the menu
# entry, and the software-centre description alone and beside the files it names.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
debs=(build/package/dalvorin_*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "package-check: expected one package in build/package/, found ${#debs[@]}; run make package" >&2
    exit 1
fi
deb=${debs[0]}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

echo "--- lintian $deb"
lintian --fail-on error,warning --pedantic --display-info "$deb"

echo "--- desktop-file-validate data/dalvorin.desktop"
# It reports hints and warnings with status 0: any output at all counts as a failure.
report=$(desktop-file-validate data/dalvorin.desktop 2>&1) || { echo "$report"; exit 1; }
[[ -z "$report" ]] || { echo "$report"; exit 1; }

echo "--- appstreamcli validate"
# With the network allowed, as a software centre's checks run: an address it names must be real.
appstreamcli validate --pedantic data/*.metainfo.xml
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"
echo "package-check: $deb passes"
