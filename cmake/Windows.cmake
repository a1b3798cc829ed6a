# Windows builds with MinGW-w64 (cmake/toolchains/mingw-x64.cmake, mingw-x86.cmake): the stand-in
# host as hostapi.dll with its import library, plug-ins as NAME_VERSIONx64.mll / x32.mll, and
# the programs the build makes run under Wine.
#
# Dependencies, all from Debian: zlib from libz-mingw-w64-dev; libzip built from Debian's source
# package by scripts/build-libzip.sh (once, into build-deps/, unless LIBZIP_STATIC_DIR names a
# build); Boost.Nowide's header-only conversions from libboost1.74-dev, through a folder of this
# build tree that holds only a link to the system's boost/ headers (the rest of /usr/include must
# stay out of a cross build); GoogleTest from the googletest package's sources.

# Programs of this build: the MinGW runtime DLLs they need sit beside them (bin/), so that they
# start under Wine and on Windows without a PATH. Self-contained plug-ins carry the runtime
# themselves.
# M_PI and the other constants of <cmath>, which MinGW gives only on request in strict C++.
add_compile_definitions(_USE_MATH_DEFINES)
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -Wl,--stack,8388608")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(_mingw_runtime_dlls libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
else()
    set(_mingw_runtime_dlls libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
endif()
foreach(_dll ${_mingw_runtime_dlls})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
        message(FATAL_ERROR "MinGW runtime ${_dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    file(COPY "${_path}" DESTINATION ${CMAKE_BINARY_DIR}/bin)
endforeach()

# Wine runs the programs with a prefix of this build's own (made on first use, under a lock, as
# tests start side by side) and without its debug output.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 WINE_PROGRAM)
    get_filename_component(_wine_folder ${WINE_PROGRAM} DIRECTORY)
    find_program(WINE_SERVER NAMES wineserver64 wineserver PATHS ${_wine_folder} NO_DEFAULT_PATH)
    find_program(WINE_SERVER NAMES wineserver64 wineserver REQUIRED)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# Boost.Nowide's headers, without the rest of the build machine's /usr/include.
add_library(boost_nowide_headers INTERFACE)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/deps/boost-headers)
file(CREATE_LINK /usr/include/boost ${CMAKE_BINARY_DIR}/deps/boost-headers/boost SYMBOLIC)
target_include_directories(boost_nowide_headers SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/deps/boost-headers)
# Header-only: no compiled Nowide library is linked.
target_compile_definitions(boost_nowide_headers INTERFACE BOOST_ALL_NO_LIB)

# libzip for this toolchain, from Debian's source package of the installed libzip-dev's version.
if(NOT LIBZIP_STATIC_DIR)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(_libzip_target mingw-x86)
    else()
        set(_libzip_target mingw-x64)
    endif()
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-libzip.sh
                            ${PROJECT_SOURCE_DIR}/build-deps ${_libzip_target}
                    OUTPUT_VARIABLE _libzip_dir OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _libzip_result)
    if(NOT _libzip_result EQUAL 0)
        message(FATAL_ERROR "scripts/build-libzip.sh build-deps ${_libzip_target} failed")
    endif()
    set(LIBZIP_STATIC_DIR "${_libzip_dir}" CACHE PATH
        "Install folder of a static libzip (include/, lib/libzip.a)" FORCE)
endif()
