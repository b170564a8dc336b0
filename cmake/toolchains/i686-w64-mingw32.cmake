# Cross build for 32-bit Windows with Debian's mingw-w64 (POSIX threads
# variant), linked statically so that an .exe needs no MinGW DLL beside it.
# Programs built here run through Wine (cmake/toolchains/wine-run.sh) in a
# private prefix inside the build folder: CTest and gtest_discover_tests use
# it as the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORDINEX_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORDINEX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORDINEX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ORDINEX_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORDINEX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)

# How the programs under Wine see a path of the build machine: Wine's drive Z:
# is the root of the file system. Tests prefix the paths built into them.
set(ORDINEX_HOST_PATH_PREFIX "Z:")
