#!/usr/bin/env bash
# Makes what a Windows user gets from the optimised Windows build (make windows builds it
# first, in build/windows-release):
#   build/windows/dalvorin.exe                     the program, static and stripped
#   build/windows/dalvorin-<version>-windows.zip   it, README.md and the sample marks file
# and checks that the program stays small (at most 1 MiB) and imports nothing but the
# system's own DLLs: a DLL of ours or of the compiler's would be missing on the user's machine.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/windows
version=$(sed -n 's/^project(Dalvorin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mingw=x86_64-w64-mingw32

mkdir -p "$out"
"$mingw-strip" -o "$out/dalvorin.exe" build/windows-release/win32/dalvorin.exe

size=$(stat -c %s "$out/dalvorin.exe")
if ((size > 1024 * 1024)); then
    echo "package-windows: dalvorin.exe is $size bytes, more than 1 MiB" >&2
    exit 1
fi
system='^(KERNEL32|USER32|GDI32|COMCTL32|comdlg32|SHELL32|ADVAPI32|msvcrt|OLEACC|ole32|OLEAUT32|api-ms-win-[a-z0-9-]+)\.dll$'
foreign=$("$mingw-objdump" -p "$out/dalvorin.exe" | sed -n 's/^\s*DLL Name: //p' \
    | grep -Eiv "$system" || true)
if [[ -n "$foreign" ]]; then
    echo "package-windows: dalvorin.exe imports DLLs that are not the system's:" $foreign >&2
    exit 1
fi

stage=$out/zip/dalvorin-$version
rm -rf "$out/zip" "$out/dalvorin-$version-windows.zip"
mkdir -p "$stage"
cp "$out/dalvorin.exe" README.md "$stage/"
cp data/reddates.ini "$stage/reddates.ini"
(cd "$out/zip" && zip -q -X -r "../dalvorin-$version-windows.zip" "dalvorin-$version")
rm -rf "$out/zip"
echo "package-windows: $out/dalvorin.exe ($size bytes), $out/dalvorin-$version-windows.zip"
