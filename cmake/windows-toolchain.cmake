# Cross compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads).
# PENTARIX_WINDOWS_PREFIX names the folder the toolchain script installed
# Qt and the libraries into; it is searched before the compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
if(NOT PENTARIX_WINDOWS_PREFIX AND DEFINED ENV{PENTARIX_WINDOWS_PREFIX})
  set(PENTARIX_WINDOWS_PREFIX "$ENV{PENTARIX_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH ${PENTARIX_WINDOWS_PREFIX} /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
