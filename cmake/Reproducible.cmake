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

# Seconds since the epoch of the trailer line of the latest entry of a Debian changelog
# (" -- Name <mail>  Wed, 23 Dec 2026 15:00:00 +0000"); empty where there is none.
function(_vardin_changelog_epoch changelog out)
  set(${out} "" PARENT_SCOPE)
  if(NOT EXISTS ${changelog})
    return()
  endif()
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  file(STRINGS ${changelog} trailer LIMIT_COUNT 1
       REGEX "^ -- .*>  [A-Z][a-z][a-z], [ 0-9]?[0-9] [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [-+][0-9]+$")
  if(NOT trailer MATCHES ", +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
    return()
  endif()
  set(d ${CMAKE_MATCH_1})
  list(FIND months ${CMAKE_MATCH_2} m)
  set(y ${CMAKE_MATCH_3})
  if(m LESS 0)
    return()
  endif()
  # Days since 1970-01-01 of a proleptic Gregorian date, with March as the year's first month.
  math(EXPR m "${m} + 1")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR mp "${m} + 9")
  else()
    math(EXPR mp "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR zone "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  math(EXPR epoch "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${zone}")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(VARDIN_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  _vardin_changelog_epoch(${VARDIN_CHANGELOG} VARDIN_SOURCE_DATE_EPOCH)
  if(NOT VARDIN_SOURCE_DATE_EPOCH)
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
