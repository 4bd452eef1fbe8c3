#!/usr/bin/env bash
# Installs the Debian packages that cross-building the core's tests for Windows and running
# them under Wine need, and only those that are missing (through scripts/bootstrap.sh: as root
# with apt-get, otherwise it prints the exact command and stops).
#   g++-mingw-w64-x86-64-posix  the MinGW-w64 compiler with POSIX threads (std::thread, std::mutex)
#   wine, wine64                the 64-bit Wine that runs the .exe files
#   fonts-wine                  Wine's own fonts, copied into each test prefix
#   googletest                  GoogleTest's source, built by the cross compiler
set -euo pipefail
exec "$(dirname "$0")/bootstrap.sh" cmake ninja-build make \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine googletest
