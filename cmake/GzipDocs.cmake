# SPDX-License-Identifier: MIT
# vardin_gzip_docs(TARGET DOC...): each packaging/<DOC> compressed as Debian wants it, gzip -9n (no
# name or time stamp in the header, so the same source always gives the same bytes), into
# ${VARDIN_GZIP_DIR}/<DOC>.gz; TARGET makes them and is part of the default build.
find_program(VARDIN_GZIP gzip REQUIRED)
set(VARDIN_GZIP_DIR ${CMAKE_BINARY_DIR}/packaging)

function(vardin_gzip_docs target)
  set(outputs)
  foreach(doc ${ARGN})
    set(source ${PROJECT_SOURCE_DIR}/packaging/${doc})
    add_custom_command(OUTPUT ${VARDIN_GZIP_DIR}/${doc}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${VARDIN_GZIP_DIR}/${doc}
                       COMMAND ${VARDIN_GZIP} -9nf ${VARDIN_GZIP_DIR}/${doc}
                       DEPENDS ${source}
                       COMMENT "Compressing ${doc}"
                       VERBATIM)
    list(APPEND outputs ${VARDIN_GZIP_DIR}/${doc}.gz)
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
