#!/usr/bin/env bash
# Makes or removes the folder of the installed-program test: dalvorin-cal.exe and its sample
# marks file in a folder no new file can be made in, as C:\Program Files is for a user.
#   tests/windows/locked-folder.sh make FOLDER PROGRAM MARKS   (MARKS: the file's bytes)
#   tests/windows/locked-folder.sh remove FOLDER
# Write permission is taken away; root, whom permissions do not stop, also gets the folder
# marked immutable where the file system allows. Where neither holds, the test skips. A run
# stopped between the two leaves the folder so (rm -rf build then fails as root): the next run
# of the test, or "locked-folder.sh remove FOLDER", undoes it.
set -euo pipefail
action=$1 folder=$2
if [[ -d "$folder" ]]; then
    chattr -i "$folder" 2>/dev/null || true
    chmod u+w "$folder"
    rm -rf "$folder"
fi
if [[ "$action" == make ]]; then
    mkdir -p "$folder"
    cp "$3" "$folder/dalvorin-cal.exe"
    printf '%b' "$4" >"$folder/reddates.ini"
    chmod a-w "$folder"
    if [[ $(id -u) -eq 0 ]]; then
        chattr +i "$folder" 2>/dev/null || true
    fi
fi
