#!/usr/bin/env bash
# Builds the Debian package build/package/dalvorin_<version>_<arch>.deb: an optimised build
# without tests or benchmarks, installed under /usr, compiled and linked with all of Debian's
# hardening flags, packed by CPack.
set -euo pipefail
# Whatever the caller's umask, the package's folders and files are readable by everyone.
umask 022
cd "$(dirname "$0")/.."
dir=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset release -B "$dir" >/dev/null \
    -DBUILD_TESTING=OFF -DDALVORIN_BUILD_BENCHMARKS=OFF \
    -DDALVORIN_DEBIAN_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$dir"
rm -f "$dir"/dalvorin_*.deb
(cd "$dir" && cpack)
