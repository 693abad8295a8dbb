# SPDX-License-Identifier: MIT
# cmake -DDIGEST=<vardin_digest> -DEXPECTED=<file> -P check_digest.cmake: fails unless the
# program prints the hash the file holds.
execute_process(COMMAND ${DIGEST} OUTPUT_VARIABLE got RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
file(READ ${EXPECTED} want)
string(STRIP "${want}" want)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vardin_digest failed: ${status}")
endif()
if(NOT got STREQUAL want)
  message(FATAL_ERROR "digest ${got}, expected ${want} (tools/digest.expected); "
                      "vardin_digest --verbose names the parts, --dump PART their results")
endif()
message(STATUS "digest ${got}")
