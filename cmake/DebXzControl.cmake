# SPDX-License-Identifier: MIT
# CPACK_POST_BUILD_SCRIPTS: gives each .deb cpack made a control.tar.xz in place of its
# control.tar.gz, so that every member is xz-compressed as in Debian's own packages. The ar archive
# is rewritten deterministically (ar's D modifier: no times, owners or modes of the build).
find_program(VARDIN_AR NAMES ar REQUIRED)
find_program(VARDIN_XZ NAMES xz REQUIRED)
find_program(VARDIN_GZIP NAMES gzip REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(dir ${deb}.members)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${VARDIN_AR} x ${deb} WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
  if(NOT EXISTS ${dir}/control.tar.gz)
    file(REMOVE_RECURSE ${dir})
    continue()
  endif()
  execute_process(COMMAND ${VARDIN_GZIP} -dc control.tar.gz
                  COMMAND ${VARDIN_XZ} -T1 -6 -c
                  OUTPUT_FILE ${dir}/control.tar.xz WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB data RELATIVE ${dir} ${dir}/data.tar.*)
  file(REMOVE ${deb})
  execute_process(COMMAND ${VARDIN_AR} rcD ${deb} debian-binary control.tar.xz ${data}
                  WORKING_DIRECTORY ${dir} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${dir})
endforeach()
