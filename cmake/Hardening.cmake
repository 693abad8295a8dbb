# SPDX-License-Identifier: MIT
# Release builds get the hardening Debian builds its own packages with: the flags
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives (fortified functions, stack
# protector, relro and bind-now), the ones newer dpkg releases add (stack clash protection, control
# flow protection), and PIE. Each flag is kept only where the compiler or linker accepts it; the
# optimisation level stays the build type's (-O3). The installed programs carry no .comment section
# when installed stripped (`cmake --install --strip`, cpack).
#
# Include before the targets are defined; VARDIN_HARDENING=OFF leaves the flags as they were.
option(VARDIN_HARDENING "Release builds with Debian's hardening flags" ON)
if(NOT VARDIN_HARDENING OR MSVC)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# dpkg-buildflags' view of one variable, without what is not hardening: debug information,
# optimisation level and path mapping (cmake/Reproducible.cmake maps the paths).
function(_vardin_dpkg_buildflags variable out)
  set(flags)
  find_program(VARDIN_DPKG_BUILDFLAGS dpkg-buildflags)
  mark_as_advanced(VARDIN_DPKG_BUILDFLAGS)
  if(VARDIN_DPKG_BUILDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${VARDIN_DPKG_BUILDFLAGS} --get ${variable}
                    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    separate_arguments(text UNIX_COMMAND "${text}")
    foreach(flag IN LISTS text)
      if(NOT flag MATCHES "^-(g.*|O.*|f(file|debug|macro)-prefix-map=.*)$")
        list(APPEND flags ${flag})
      endif()
    endforeach()
  endif()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

_vardin_dpkg_buildflags(CPPFLAGS vardin_cppflags)
_vardin_dpkg_buildflags(CXXFLAGS vardin_cxxflags)
_vardin_dpkg_buildflags(LDFLAGS vardin_ldflags)
# What hardening=+all gives on current Debian, for a dpkg-buildflags that is older or missing.
list(APPEND vardin_cppflags -D_FORTIFY_SOURCE=2)
list(APPEND vardin_cxxflags -fstack-protector-strong -fstack-clash-protection -fcf-protection
                            -mbranch-protection=standard -Wformat -Werror=format-security -fPIE)
list(APPEND vardin_ldflags -Wl,-z,relro -Wl,-z,now -pie)
list(REMOVE_DUPLICATES vardin_cppflags)
list(REMOVE_DUPLICATES vardin_cxxflags)
list(REMOVE_DUPLICATES vardin_ldflags)

# -Werror=format-security is only accepted together with -Wformat. Clang takes a flag of
# another architecture (-mbranch-protection on x86) with a warning only, which -Werror
# builds then fail on: the check makes it an error.
set(CMAKE_REQUIRED_FLAGS -Wformat)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  string(APPEND CMAKE_REQUIRED_FLAGS " -Werror=unused-command-line-argument")
endif()
set(VARDIN_HARDENING_COMPILE_FLAGS)
foreach(flag IN LISTS vardin_cppflags vardin_cxxflags)
  string(MAKE_C_IDENTIFIER "VARDIN_CXX_ACCEPTS${flag}" var)
  check_cxx_compiler_flag(${flag} ${var})
  if(${var})
    list(APPEND VARDIN_HARDENING_COMPILE_FLAGS ${flag})
  endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)
set(VARDIN_HARDENING_LINK_FLAGS)
foreach(flag IN LISTS vardin_ldflags)
  string(MAKE_C_IDENTIFIER "VARDIN_LD_ACCEPTS${flag}" var)
  string(REGEX REPLACE "^-Wl," "LINKER:" checked ${flag})
  check_linker_flag(CXX ${checked} ${var})
  if(${var})
    list(APPEND VARDIN_HARDENING_LINK_FLAGS ${flag})
  endif()
endforeach()
message(STATUS "Release hardening: ${VARDIN_HARDENING_COMPILE_FLAGS} ${VARDIN_HARDENING_LINK_FLAGS}")

# Qt's targets compile with -fPIC, which comes after these and so wins over -fPIE there.
add_compile_options("$<$<CONFIG:Release>:${VARDIN_HARDENING_COMPILE_FLAGS}>")
add_link_options("$<$<CONFIG:Release>:${VARDIN_HARDENING_LINK_FLAGS}>")

# Stripped as dh_strip does: no .comment (the compilers' version strings). Runs after every
# directory's install rules, so after the programs are in place.
function(_vardin_strip_comment)
  if(NOT CMAKE_OBJCOPY)
    return()
  endif()
  foreach(target vardin vardin-cli)
    if(TARGET ${target})
      install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${target}>\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _vardin_strip_comment)
