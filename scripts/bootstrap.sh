#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Dalvorin need,
# and only those that are missing. As root it uses apt-get; otherwise it prints the
# exact command to run and stops, so nothing half-configured follows.
#   scripts/bootstrap.sh [PACKAGE...]
# Given package names, it checks those instead (scripts/bootstrap-windows.sh does).
set -euo pipefail

packages=("$@")
[[ $# -gt 0 ]] || packages=(
    cmake ninja-build make g++
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libgl-dev libbenchmark-dev googletest
    clang libclang-rt-14-dev
    xvfb xauth libxcb1-dev libxcb-damage0-dev openbox x11-utils
    python3 python3-pyatspi at-spi2-core dbus-daemon
    fonts-dejavu-core fonts-liberation2
    dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
    echo "Dalvorin needs these Debian packages; install them, then run make again:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
