# Cross build for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads
# flavour when present). Programs built with it run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

find_program(CMAKE_CXX_COMPILER NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the test program needs no DLLs from the cross compiler.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(VARNELLO_WINE NAMES wine)
if(VARNELLO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNELLO_WINE})
endif()
