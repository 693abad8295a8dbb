# SPDX-License-Identifier: MIT
# Cross-building with one of Debian's cross compilers (the cross presets of CMakePresets.json set these):
#   VARDIN_CROSS_TRIPLE    the compiler's prefix: aarch64-linux-gnu, s390x-linux-gnu, i686-linux-gnu,
#                          powerpc64le-linux-gnu or x86_64-w64-mingw32 (its posix-threads variant)
#   VARDIN_SYSROOT         the target's libraries, unpacked by scripts/setup.sh
#   VARDIN_CROSS_EMULATOR  how the target's programs run here (qemu-user, wine), empty when natively
set(VARDIN_CROSS_TRIPLE "" CACHE STRING "Cross compiler prefix")
if(VARDIN_CROSS_TRIPLE MATCHES "mingw32$")
  set(CMAKE_SYSTEM_NAME Windows)
  set(CMAKE_C_COMPILER ${VARDIN_CROSS_TRIPLE}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${VARDIN_CROSS_TRIPLE}-g++-posix)
  set(CMAKE_RC_COMPILER ${VARDIN_CROSS_TRIPLE}-windres)
else()
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_C_COMPILER ${VARDIN_CROSS_TRIPLE}-gcc)
  set(CMAKE_CXX_COMPILER ${VARDIN_CROSS_TRIPLE}-g++)
endif()
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${VARDIN_CROSS_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH /usr/${VARDIN_CROSS_TRIPLE} ${VARDIN_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(VARDIN_CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VARDIN_CROSS_EMULATOR})
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VARDIN_CROSS_TRIPLE VARDIN_SYSROOT VARDIN_CROSS_EMULATOR)
