# Windows x86 with MinGW-w64 (Debian: g++-mingw-w64-i686-posix). Its programs need a 32-bit
# capable Wine (wine32); without one, nothing the build makes is run.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
find_program(MINGW_WINE NAMES wine)
if(MINGW_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MINGW_WINE})
endif()
