#!/usr/bin/env bash
# Makes what a Windows user gets from the optimised Windows build (make windows builds it
# first, in build/windows-release):
#   build/windows/dalvorin.exe                     the program, static and stripped
#   build/windows/dalvorin-cal.exe                 the terminal calendar, a console program
#   build/windows/dalvorin-<version>-windows.zip   both, README.md and the sample marks file
# and checks that each program stays small (at most 1 MiB) and imports nothing but the
# system's own DLLs: a DLL of ours or of the compiler's would be missing on the user's machine.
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

stage=$out/zip/dalvorin-$version
rm -rf "$out/zip" "$out/dalvorin-$version-windows.zip"
mkdir -p "$stage"
cp "$out/dalvorin.exe" "$out/dalvorin-cal.exe" README.md "$stage/"
cp data/reddates.ini "$stage/reddates.ini"
(cd "$out/zip" && zip -q -X -r "../dalvorin-$version-windows.zip" "dalvorin-$version")
rm -rf "$out/zip"
echo "package-windows: ${sizes[*]}, $out/dalvorin-$version-windows.zip"
