# SPDX-License-Identifier: MIT
# frelna_compile_resources(<output> [FORMAT res|coff])
#
# Adds the build rules that compile app.rc into <output> (an absolute path in
# the build tree): first the icon, made from app_icon.txt by make_icon.pl into
# app.ico beside <output>, then the resource compiler i686-w64-mingw32-windres.
# version.h, the project's version for the VERSIONINFO, is written beside
# <output> when the build is configured.
# FORMAT res (the default) writes the standard .res file; FORMAT coff writes
# an object file to link into a Windows executable. The caller adds <output>
# to a target of its own directory, as with any custom command's output.
#
# The script is read by the C compiler of the build as preprocessor, so no
# particular compiler needs to be installed beside windres.

set(FRELNA_RES_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(frelna_compile_resources output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FORMAT" "")
  if(NOT arg_FORMAT)
    set(arg_FORMAT res)
  endif()
  if(NOT arg_FORMAT MATCHES "^(res|coff)$")
    message(FATAL_ERROR "frelna_compile_resources: FORMAT must be res or coff, not ${arg_FORMAT}")
  endif()

  find_program(FRELNA_WINDRES NAMES i686-w64-mingw32-windres)
  if(NOT FRELNA_WINDRES)
    message(FATAL_ERROR
      "i686-w64-mingw32-windres not found: it compiles res/app.rc. On Debian install "
      "binutils-mingw-w64-i686 (scripts/install-deps.sh does), or set FRELNA_WINDRES.")
  endif()
  find_program(FRELNA_PERL NAMES perl)
  if(NOT FRELNA_PERL)
    message(FATAL_ERROR "perl not found: it turns res/app_icon.txt into the icon.")
  endif()

  set(src "${FRELNA_RES_SOURCE_DIR}")
  get_filename_component(out_dir "${output}" DIRECTORY)
  set(icon "${out_dir}/app.ico")
  set(version_header "${out_dir}/version.h")

  # A version of one or two numbers has its missing ones 0.
  foreach(part MAJOR MINOR PATCH)
    set(FRELNA_VERSION_${part} "${PROJECT_VERSION_${part}}")
    if(FRELNA_VERSION_${part} STREQUAL "")
      set(FRELNA_VERSION_${part} 0)
    endif()
  endforeach()
  configure_file("${src}/version.h.in" "${version_header}" @ONLY)

  add_custom_command(
    OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND "${FRELNA_PERL}" "${src}/make_icon.pl" "${src}/app_icon.txt" "${icon}"
    DEPENDS "${src}/make_icon.pl" "${src}/IconGrid.pm" "${src}/app_icon.txt"
    COMMENT "Drawing the icon from app_icon.txt"
    VERBATIM)

  # windres looks for app.ico in its include directories.
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${FRELNA_WINDRES}"
            "--preprocessor=${CMAKE_C_COMPILER}"
            --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
            -I "${src}" -I "${out_dir}"
            -O "${arg_FORMAT}" -i "${src}/app.rc" -o "${output}"
    DEPENDS "${src}/app.rc" "${src}/resource.h" "${icon}" "${version_header}"
    COMMENT "Compiling app.rc"
    VERBATIM)
endfunction()
