#!/usr/bin/env bash
# Installs the Debian packages that cross-building the core's tests and the Windows program,
# running them under Wine and packing the program need, and only those that are missing (through scripts/bootstrap.sh: as root
# with apt-get, otherwise it prints the exact command and stops).
#   g++-mingw-w64-x86-64-posix  the MinGW-w64 compiler with POSIX threads (std::thread, std::mutex)
#   wine, wine64                the 64-bit Wine that runs the .exe files
#   fonts-wine                  Wine's own fonts, copied into each test prefix
#   googletest                  GoogleTest's source, built by the cross compiler
#   libutfcpp-dev               the core's UTF-8 library, header-only
#   xvfb, xauth, openbox, x11-utils  a display with a window manager for the windows' test
#   zip                         the Windows program's zip
#   wixl, wixl-data, msitools   its installer (.msi) and the look into it
set -euo pipefail
exec "$(dirname "$0")/bootstrap.sh" cmake ninja-build make \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine googletest \
    libutfcpp-dev xvfb xauth openbox x11-utils zip wixl wixl-data msitools
