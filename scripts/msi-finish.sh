#!/usr/bin/env bash
# Finishes an MSI that wixl built from win32/package/dalvorin.wxs, in what wixl 0.101 cannot say:
#   scripts/msi-finish.sh MSI
# - The Russian texts. wixl drops every letter that is not ASCII from the tables: they go in
#   afterwards through Wine's msidb, which reads the tables' files in the ANSI code page of its
#   locale (Windows-1251 for Russian), and the database takes that code page.
# - The shared marks file, %PROGRAMDATA%\Dalvorin\reddates.ini, is the administrator's once
#   installed: its component never overwrites a file that is there (NeverOverwrite, 128 in the
#   Component table's attributes), and an upgrade removes the earlier version only after the new
#   one is installed (RemoveExistingProducts after InstallFinalize; wixl puts it right after
#   InstallValidate), so that the component the two share, and with it the file, stays.
set -euo pipefail
cd "$(dirname "$0")/.."
msi=$1
tables=$(mktemp -d)
trap 'rm -rf "$tables"' EXIT
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$tables/_ForceCodepage.idt"
msiinfo export "$msi" Shortcut \
    | sed -e 's/\tProgramMenuFolder\tDalvorin\t/\tProgramMenuFolder\tDALVORIN|Далворин\t/' \
        -e 's/\tDalvorin, a desktop calendar\t/\tДалворин, настольный календарь\t/' \
    | iconv -f UTF-8 -t CP1251 >"$tables/Shortcut.idt"
msiinfo export "$msi" Property \
    | sed -e 's/^ARPCOMMENTS\t.*\r$/ARPCOMMENTS\tДалворин, настольный календарь\r/' \
    | iconv -f UTF-8 -t CP1251 >"$tables/Property.idt"
msiinfo export "$msi" InstallExecuteSequence \
    | sed -e 's/^\(RemoveExistingProducts\t[^\t]*\t\)[0-9]*/\16601/' >"$tables/InstallExecuteSequence.idt"
msiinfo export "$msi" Component \
    | sed -e 's/^\(SystemMarks\t[^\t]*\t[^\t]*\t\)256\t/\1384\t/' >"$tables/Component.idt"
export WINEPREFIX=${WINEPREFIX:-$PWD/build/windows/wine} WINEDEBUG=-all
if [[ ! -d $WINEPREFIX ]]; then
    DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
fi
DISPLAY= LC_ALL=ru_RU.UTF-8 wine msidb -d "$(winepath -w "$msi")" -f "$(winepath -w "$tables")" \
    -i _ForceCodepage.idt Shortcut.idt Property.idt InstallExecuteSequence.idt Component.idt
wineserver -w
# Each table read whole before it is searched: grep -q would cut msiinfo short.
shortcut=$(msiinfo export "$msi" Shortcut)
sequence=$(msiinfo export "$msi" InstallExecuteSequence)
component=$(msiinfo export "$msi" Component)
if ! grep -q 'DALVORIN|Далворин' <<<"$shortcut"; then
    echo "msi-finish: the shortcut's Russian name did not reach $msi" >&2
    exit 1
fi
if ! grep -qP '^RemoveExistingProducts\t[^\t]*\t6601\r?$' <<<"$sequence" \
    || ! grep -qP '^SystemMarks\t[^\t]*\t[^\t]*\t384\t' <<<"$component"; then
    echo "msi-finish: the shared marks file's upgrade rules did not reach $msi" >&2
    exit 1
fi
