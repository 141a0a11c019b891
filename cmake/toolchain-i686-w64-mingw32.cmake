# SPDX-License-Identifier: MIT
# Cross-compiling for 32-bit Windows with Debian's MinGW-w64 packages
# (g++-mingw-w64-i686, binutils-mingw-w64-i686):
#
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake
#
# The headers and libraries are the toolchain's own, found in its sysroot.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(FRELNA_MINGW_TRIPLE i686-w64-mingw32)

# Debian ships two builds of the compiler; the win32 thread model one needs no
# winpthread at run time. The plain name is whichever the system chose.
find_program(FRELNA_MINGW_GCC NAMES ${FRELNA_MINGW_TRIPLE}-gcc-win32 ${FRELNA_MINGW_TRIPLE}-gcc
             REQUIRED)
find_program(FRELNA_MINGW_GXX NAMES ${FRELNA_MINGW_TRIPLE}-g++-win32 ${FRELNA_MINGW_TRIPLE}-g++
             REQUIRED)
set(CMAKE_C_COMPILER ${FRELNA_MINGW_GCC})
set(CMAKE_CXX_COMPILER ${FRELNA_MINGW_GXX})
set(CMAKE_AR ${FRELNA_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${FRELNA_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${FRELNA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
