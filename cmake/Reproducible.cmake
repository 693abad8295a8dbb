# SPDX-License-Identifier: MIT
# The same source gives the same package, whatever the checkout's path, the files' times, the umask
# or the time zone:
#   VARDIN_SOURCE_DATE_EPOCH  SOURCE_DATE_EPOCH from the environment, else the date of the latest
#                             entry of packaging/changelog, else the last commit's time; cpack and
#                             rcc (vardin_reproducible_rcc) stamp files with it
#   -fdebug-prefix-map        Release debug information names the source and build folders as "."
#   directory permissions     0755 for what `cmake --install` and cpack create
# Include before the targets are defined.

set(VARDIN_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VARDIN_CHANGELOG})

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(VARDIN_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  # The latest entry's date, as dpkg-parsechangelog reads it (dpkg-dev).
  find_program(VARDIN_DPKG_PARSECHANGELOG dpkg-parsechangelog)
  mark_as_advanced(VARDIN_DPKG_PARSECHANGELOG)
  if(VARDIN_DPKG_PARSECHANGELOG)
    execute_process(COMMAND ${VARDIN_DPKG_PARSECHANGELOG} -l ${VARDIN_CHANGELOG} -STimestamp
                    OUTPUT_VARIABLE VARDIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT VARDIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(VARDIN_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(Git_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/..
                      OUTPUT_VARIABLE VARDIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
endif()
if(VARDIN_SOURCE_DATE_EPOCH)
  message(STATUS "SOURCE_DATE_EPOCH: ${VARDIN_SOURCE_DATE_EPOCH}")
endif()

include(CheckCXXCompilerFlag)
# Debug information only: __FILE__ keeps the real path, which QFINDTESTDATA needs.
check_cxx_compiler_flag(-fdebug-prefix-map=/a=. VARDIN_CXX_DEBUG_PREFIX_MAP)
if(VARDIN_CXX_DEBUG_PREFIX_MAP)
  add_compile_options("$<$<CONFIG:Release>:-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.;-fdebug-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# vardin_reproducible_rcc(TARGET): the target's AUTORCC stamps every resource with
# VARDIN_SOURCE_DATE_EPOCH instead of the file's modification time. Call where Qt6::rcc is known.
function(vardin_reproducible_rcc target)
  if(NOT VARDIN_SOURCE_DATE_EPOCH OR NOT CMAKE_HOST_UNIX)
    return()
  endif()
  get_target_property(rcc Qt6::rcc LOCATION)
  set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/${target}_rcc.sh)
  file(CONFIGURE OUTPUT ${wrapper} @ONLY
       CONTENT "#!/bin/sh\nSOURCE_DATE_EPOCH=${VARDIN_SOURCE_DATE_EPOCH} QT_RCC_SOURCE_DATE_OVERRIDE=${VARDIN_SOURCE_DATE_EPOCH} exec \"${rcc}\" \"$@\"\n")
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  set_property(TARGET ${target} PROPERTY AUTORCC_EXECUTABLE ${wrapper})
endfunction()
