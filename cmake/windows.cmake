# SPDX-License-Identifier: MIT
# The real 32-bit Windows program: frelna.exe from app/ and scene/, compiled
# against the toolchain's own <windows.h> and linked with its import
# libraries, with res/app.rc compiled into it. Included by the root
# CMakeLists.txt when the target is Windows (see
# cmake/toolchain-i686-w64-mingw32.cmake).

if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
  message(FATAL_ERROR "frelna.exe is a 32-bit program; use cmake/toolchain-i686-w64-mingw32.cmake")
endif()

# The scene's geometry must give the same bits as on Linux (x86-64, SSE2
# doubles): keep doubles out of the x87 unit and its 80-bit registers. This
# makes the program need a CPU with SSE2 (Pentium 4 / Athlon 64 or later).
add_compile_options(-msse2 -mfpmath=sse)
# sqrt as the one SSE2 instruction (correctly rounded, as glibc's) instead of
# a call to the x87 routine of the toolchain's runtime: nothing reads errno.
add_compile_options(-fno-math-errno)
# Warning: sin and cos still come from that runtime (x87 fsincos), whose last
# bit is not always glibc's.
# Windows calls back into WndProc with a stack aligned to 4 bytes only; realign
# it where SSE code needs 16.
add_compile_options(-mstackrealign)

# The headers' own narrow-character API: no UNICODE, and the typed handles
# of STRICT (MinGW-w64's default, stated here so that nothing can turn it off).
add_compile_definitions(STRICT)

file(GLOB frelna_app_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/app/*.cpp")
file(GLOB frelna_scene_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/scene/*.cpp")
# The Windows build's own layer under the program (see platform/windows/).
file(GLOB frelna_windows_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/windows/*.cpp")

# The .res is made by the same rule as for the Linux build, then turned into
# an object for the linker, so that both programs carry the same bytes.
include("${PROJECT_SOURCE_DIR}/res/compile_resources.cmake")
set(frelna_res "${CMAKE_CURRENT_BINARY_DIR}/res/app.res")
set(frelna_res_object "${CMAKE_CURRENT_BINARY_DIR}/res/app_res.obj")
frelna_compile_resources("${frelna_res}" FORMAT res)
add_custom_command(
  OUTPUT "${frelna_res_object}"
  COMMAND "${FRELNA_WINDRES}" -J res -O coff -i "${frelna_res}" -o "${frelna_res_object}"
  DEPENDS "${frelna_res}"
  COMMENT "Converting app.res to an object"
  VERBATIM)

add_library(frelna_scene STATIC ${frelna_scene_sources})

# WIN32: the GUI subsystem with WinMain as the entry (-mwindows), no console.
add_executable(frelna WIN32 ${frelna_app_sources} ${frelna_windows_sources} "${frelna_res_object}")
set_target_properties(frelna PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_libraries(frelna PRIVATE frelna_scene user32 gdi32 kernel32)
# Nothing beyond the system's DLLs: the compiler's runtime libraries (and
# winpthread, should the toolchain use it) are linked in.
target_link_options(frelna PRIVATE -static-libgcc -static-libstdc++ -static)

# The pixel probe (see tests/windows/probe/): a console program, built only
# when asked for (scripts/compare-with-wine.sh does).
add_executable(frelna-probe EXCLUDE_FROM_ALL
  "${PROJECT_SOURCE_DIR}/tests/windows/probe/probe.cpp"
  "${PROJECT_SOURCE_DIR}/tests/windows/probe/canvas_windows.cpp")
set_target_properties(frelna-probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_libraries(frelna-probe PRIVATE frelna_scene gdi32 user32 kernel32)
target_link_options(frelna-probe PRIVATE -static-libgcc -static-libstdc++ -static)

# A console program that the tests of this build run beside frelna.exe under
# Wine to read its windows' texts from inside the session (see
# tests/e2e/wine_lib.sh). It is no part of the program.
add_executable(window-texts "${PROJECT_SOURCE_DIR}/tests/e2e/window_texts.c")
set_target_properties(window-texts PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_libraries(window-texts PRIVATE user32 kernel32)
target_link_options(window-texts PRIVATE -static-libgcc -static)
