#!/usr/bin/env bash
# Makes what a Windows user gets from the optimised Windows build (make windows builds it
# first, in build/windows-release):
#   build/windows/dalvorin.exe                     the program, static and stripped
#   build/windows/dalvorin-cal.exe                 the terminal calendar, a console program
#   build/windows/dalvorin-<version>-windows.zip   the portable folder: both, the Windows README
#                                                  (README.txt) and the sample marks file
#   build/windows/dalvorin-<version>.msi           the installer (win32/package/dalvorin.wxs)
# and checks that each program stays small (at most 1 MiB) and imports nothing but the
# system's own DLLs: a DLL of ours or of the compiler's would be missing on the user's machine.
# Text files are written as Notepad reads them best: UTF-8 with a byte-order mark, CR LF.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/windows
version=$(sed -n 's/^project(Dalvorin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mingw=x86_64-w64-mingw32

mkdir -p "$out"
system='^(KERNEL32|USER32|GDI32|COMCTL32|comdlg32|SHELL32|ADVAPI32|msvcrt|OLEACC|ole32|OLEAUT32|api-ms-win-[a-z0-9-]+)\.dll$'
sizes=()
for program in win32/dalvorin cli/dalvorin-cal; do
    name=$(basename "$program").exe
    "$mingw-strip" -o "$out/$name" "build/windows-release/$program.exe"
    size=$(stat -c %s "$out/$name")
    if ((size > 1024 * 1024)); then
        echo "package-windows: $name is $size bytes, more than 1 MiB" >&2
        exit 1
    fi
    foreign=$("$mingw-objdump" -p "$out/$name" | sed -n 's/^\s*DLL Name: //p' \
        | grep -Eiv "$system" || true)
    if [[ -n "$foreign" ]]; then
        echo "package-windows: $name imports DLLs that are not the system's:" $foreign >&2
        exit 1
    fi
    sizes+=("$name $size bytes")
done

# A text for Notepad: a byte-order mark, CR LF line ends.
windows_text() {
    printf '\xEF\xBB\xBF'
    sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$@"
}
# The sample marks file with the header that speaks of Windows' folders instead of Linux's.
windows_marks() {
    windows_text win32/package/reddates-header.txt <(sed -n '/^[^;]/,$p' data/reddates.ini)
}

# Copies what both forms hold into the folder $1.
fill() {
    cp "$out/dalvorin.exe" "$1/"
    windows_text win32/package/README.txt >"$1/README.txt"
    windows_marks >"$1/reddates.ini"
    cp "$out/dalvorin-cal.exe" "$1/"
}

stage=$out/zip/dalvorin-$version
rm -rf "$out/zip" "$out/dalvorin-$version-windows.zip"
mkdir -p "$stage"
fill "$stage"
(cd "$out/zip" && zip -q -X -r "../dalvorin-$version-windows.zip" "dalvorin-$version")
rm -rf "$out/zip"

# The installer. wixl takes its files by paths relative to where it runs.
msi=$out/dalvorin-$version.msi
stage=$out/msi
rm -rf "$stage" "$msi"
mkdir -p "$stage"
fill "$stage"
cp win32/dalvorin.ico win32/package/dalvorin.wxs "$stage/"
has_cal=no
[[ -f $stage/dalvorin-cal.exe ]] && has_cal=yes
size_kib=$(du -k -c "$stage"/*.exe "$stage"/*.txt "$stage"/*.ini | tail -n 1 | cut -f 1)
(cd "$stage" && wixl -a x64 -D Version="$version" -D SizeKiB="$size_kib" -D Bin=. -D HasCal=$has_cal \
    -o "../$(basename "$msi")" dalvorin.wxs)
scripts/msi-finish.sh "$msi"
# The folder stays for scripts/test-installer.sh, which builds a later version from it.
echo "package-windows: ${sizes[*]}, $out/dalvorin-$version-windows.zip, $msi"
