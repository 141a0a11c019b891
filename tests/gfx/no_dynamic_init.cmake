# SPDX-License-Identifier: MIT
# Fails if the library holds a dynamic initialiser (a _GLOBAL__sub_I_ symbol
# the compiler emits for a translation unit with non-constant globals).
execute_process(COMMAND ${NM} ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "_GLOBAL__sub_I_[A-Za-z0-9_.]*" initialisers "${symbols}")
if(initialisers)
  message(FATAL_ERROR "dynamic initialisers in ${LIBRARY}: ${initialisers}")
endif()
