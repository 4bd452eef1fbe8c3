# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread and std::mutex need). The programs are linked
# statically, the C++ runtime too, so an .exe runs on a bare Windows and under Wine without
# DLLs beside it. CTest runs them under Wine through scripts/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DALVORIN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DALVORIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DALVORIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${DALVORIN_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DALVORIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# One Wine prefix per build folder, made by the first test that runs.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh --prefix ${CMAKE_BINARY_DIR}/wine)
