#!/usr/bin/env bash
# Installs build/windows/dalvorin-<version>.msi (make windows) under Wine silently, as an
# administrator's script would, starts the installed program as its Start-menu shortcut does,
# and uninstalls it, checking after each step what is on disk and in the registry:
#   scripts/test-installer.sh
# The program's files in %ProgramFiles%\Dalvorin, the shared marks in %PROGRAMDATA%\Dalvorin,
# the shortcut "Далворин", the entry in the list of programs; a user's own marks in
# %APPDATA%\Dalvorin untouched by both. Its own Wine prefix, made afresh each run, on a display
# of its own with openbox (the program opens its window).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" != --inside ]]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" tests/with-openbox.sh "$0" --inside
fi
version=$(sed -n 's/^project(Dalvorin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
msi=build/windows/dalvorin-$version.msi
checker=build/windows/win32/tests/win32_installed.exe
for file in "$msi" "$checker"; do
    if [[ ! -f $file ]]; then
        echo "test-installer: $file is missing: run make test-windows and make windows first" >&2
        exit 1
    fi
done

export WINEPREFIX=$PWD/build/windows/wine-installer WINEDEBUG=-all
rm -rf "$WINEPREFIX"
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
wineserver -w
drive=$WINEPREFIX/drive_c
USER=${USER:-$(id -un)} # Wine names the profile after the user; CI's shell may not set it
user_marks=$drive/users/$USER/AppData/Roaming/Dalvorin/reddates.ini
programs=("$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
    "$drive/users/$USER/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")

passed=0
failed=0
check() { # what, command...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what"
    fi
}
shortcut() { # whether the shortcut is in the common or (where Wine puts it) the user's menu
    [[ -f "${programs[0]}/Далворин.lnk" || -f "${programs[1]}/Далворин.lnk" ]]
}
uninstall_entry() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r'
}
entry_has() { # name value: the entry of Dalvorin holds it
    uninstall_entry | grep -A30 -E '^\s*DisplayName\s+REG_SZ\s+Dalvorin$' \
        | grep -E >/dev/null "^\s*$1\s+REG_\w+\s+$2$"
}

check "msiexec /i installs with status 0" wine msiexec /i "$(winepath -w "$msi")" /qn
for file in dalvorin.exe README.txt; do
    check "$file is in %ProgramFiles%\\Dalvorin" test -f "$drive/Program Files/Dalvorin/$file"
done
check "the shared marks file is in %PROGRAMDATA%\\Dalvorin" \
    test -f "$drive/ProgramData/Dalvorin/reddates.ini"
check "the Start menu has the shortcut Далворин" shortcut
check "the list of programs names Dalvorin" entry_has DisplayName Dalvorin
check "with its version" entry_has DisplayVersion "$version"
check "its publisher" entry_has Publisher "Dalvorin developers"
# Windows Installer writes the size from ARPSIZE; Wine's writes 0 whatever the package says.
check "and its size" eval 'msiinfo export "$msi" Property | grep -E >/dev/null "^ARPSIZE\s+[1-9][0-9]*\s*$"'

echo "test-installer: the installed program, started from its folder"
if wine "$checker" 'C:\Program Files\Dalvorin\dalvorin.exe' | tr -d '\r' | tee "$WINEPREFIX/checker.log" \
    && tail -n 1 "$WINEPREFIX/checker.log" | grep -E >/dev/null '^[0-9]+ passed, 0 failed$'; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL: the installed program"
fi

check "nothing is written into the user's %APPDATA%" test ! -e "$(dirname "$user_marks")"

# A day marked as a user, through the installed terminal calendar: the mark goes to the user's own
# file, over the shared one, which stays as installed; nothing new appears beside the program.
check "dalvorin-cal.exe is in %ProgramFiles%\\Dalvorin" test -f "$drive/Program Files/Dalvorin/dalvorin-cal.exe"
installed_before=$(ls -A "$drive/Program Files/Dalvorin")
shared_before=$(sha256sum <"$drive/ProgramData/Dalvorin/reddates.ini")
check "dalvorin-cal.exe --unmark 9 5 2026 (Victory Day, marked by the shared file) ends with status 0" \
    wine 'C:\Program Files\Dalvorin\dalvorin-cal.exe' --unmark 9 5 2026
check "the mark went to the user's %APPDATA%\\Dalvorin\\reddates.ini" \
    eval 'tr -d "\r" <"$user_marks" | grep -x >/dev/null "RedDates=1"'
check "the shared marks file is as installed" \
    test "$(sha256sum <"$drive/ProgramData/Dalvorin/reddates.ini")" = "$shared_before"
check "nothing new beside the installed program" \
    test "$(ls -A "$drive/Program Files/Dalvorin")" = "$installed_before"
rm -rf "$(dirname "$user_marks")"

# An upgrade: the same package at a later version, built from the folder make windows left.
later=${version%.*}.$((${version##*.} + 1))
(cd build/windows/msi && wixl -a x64 -D Version="$later" -D SizeKiB=1 -D Bin=. -D HasCal=no \
    -o ../upgrade.msi dalvorin.wxs)
scripts/msi-finish.sh build/windows/upgrade.msi
# The administrator has changed the shared marks: the upgrade keeps that file.
printf '[\xD0\x9C\xD0\xB0\xD0\xB9]\r\nAquaDates=5\r\n' >>"$drive/ProgramData/Dalvorin/reddates.ini"
touch -d '+1 hour' "$drive/ProgramData/Dalvorin/reddates.ini"
shared_changed=$(sha256sum <"$drive/ProgramData/Dalvorin/reddates.ini")
check "msiexec /i of a later version upgrades with status 0" \
    wine msiexec /i "$(winepath -w build/windows/upgrade.msi)" /qn
check "the list of programs has the later version" entry_has DisplayVersion "$later"
check "and no longer the earlier one" eval '! entry_has DisplayVersion "$version"'
check "the program is in place" test -f "$drive/Program Files/Dalvorin/dalvorin.exe"
check "the shared marks are in place" test -f "$drive/ProgramData/Dalvorin/reddates.ini"
check "with the administrator's change" \
    test "$(sha256sum <"$drive/ProgramData/Dalvorin/reddates.ini")" = "$shared_changed"
msi=build/windows/upgrade.msi
# A user's own marks, as marking a day makes them: the file is theirs, and stays as it is.
mkdir -p "$(dirname "$user_marks")"
printf '[\xD0\x9C\xD0\xB0\xD0\xB9]\r\nLimeDates=1\r\n' >"$user_marks"
user_before=$(sha256sum <"$user_marks")

check "msiexec /x uninstalls with status 0" wine msiexec /x "$(winepath -w "$msi")" /qn
check "nothing is left in %ProgramFiles%" test ! -e "$drive/Program Files/Dalvorin"
check "nor the shared marks file" test ! -e "$drive/ProgramData/Dalvorin/reddates.ini"
check "nor the shortcut" eval '! shortcut'
check "nor the entry in the list of programs" eval '! uninstall_entry | grep -E >/dev/null "DisplayName\s+REG_SZ\s+Dalvorin$"'
check "the user's marks are as they were" test "$(sha256sum <"$user_marks")" = "$user_before"
wineserver -k || true
echo "$passed passed, $failed failed"
((failed == 0))
