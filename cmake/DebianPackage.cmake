# The Debian package, built by CPack: `cmake --build <dir> --target package` in a build
# configured with -DDALVORIN_DEBIAN_PACKAGE=ON (scripts/package.sh does it all).

if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "A Debian package installs under /usr: configure with "
        "-DCMAKE_INSTALL_PREFIX=/usr (now ${CMAKE_INSTALL_PREFIX})")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dalvorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dalvorin developers")
set(CPACK_PACKAGE_CONTACT "Dalvorin developers <dalvorin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calendar for any year, Gregorian or Julian")
set(CPACK_PACKAGE_DESCRIPTION [=[
Dalvorin is a small single-window calendar with a Russian interface. It shows
any month of any year from 32768 BC to AD 32767 in the Gregorian (new style)
or the Julian (old style) reckoning, both proleptic, as a grid of weeks with
Sundays in red.
Days listed in a plain marks file are drawn in one of five colours and may
carry names; the file also takes dates of the old or new style and days
counted from Easter. The package marks the public holidays of Russia in red
and Pascha with the twelve great feasts in blue, by name. Dalvorin also gives
a day's date number, the repeated digit sum of its date, and writes the shown
month to a text file.
The terminal calendar dalvorin-cal prints a month in either reckoning with
the same marks, lists the named days under it and writes the same file.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the program links, with the versions it needs, as the system's own packages
# state them; Qt's translations only make its standard buttons and dialogs speak Russian.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_STRIP_FILES ON)
# A plain strip keeps the compilers' version notes; Debian's own packages drop them too.
set(packaged_programs dalvorin)
if(DALVORIN_CLI)
    list(APPEND packaged_programs dalvorin-cal)
endif()
foreach(program ${packaged_programs})
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
        COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The marks file goes to /etc, outside the prefix: installed into a staging root rather than
# under a staging prefix, and kept as a configuration file that an upgrade never overwrites
# once the administrator has changed it.
set(CPACK_SET_DESTDIR ON)
if(DALVORIN_XDG_DIR MATCHES "^/etc/")
    set(conffiles ${CMAKE_BINARY_DIR}/debian/conffiles)
    file(WRITE ${conffiles} "${DALVORIN_XDG_DIR}/reddates.ini\n")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${conffiles})
endif()

include(CPack)
