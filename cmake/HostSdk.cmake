# Building against the host's own SDK: HOST_SDK_DIR names its folder (include/maya/*.h and the
# libraries in lib/). plugin_host then carries the SDK's headers, libraries and the definitions
# its Linux build settings give plug-ins; the stand-in host, the runner, the tests and the
# benchmarks are not built.
set(_sdk "${HOST_SDK_DIR}")
if(NOT IS_ABSOLUTE "${_sdk}")
    get_filename_component(_sdk "${_sdk}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
endif()
if(NOT EXISTS "${_sdk}/include/maya/MFnPlugin.h")
    message(FATAL_ERROR
        "HOST_SDK_DIR is set to \"${HOST_SDK_DIR}\", but that folder holds no host SDK headers "
        "(include/maya/MFnPlugin.h is missing). Set HOST_SDK_DIR to the SDK folder that holds "
        "include/ and lib/, or leave it empty to build against the stand-in host.")
endif()

set(_sdk_libraries)
foreach(_name OpenMaya OpenMayaAnim OpenMayaUI Foundation)
    find_library(HOST_SDK_${_name}_LIBRARY NAMES ${_name} PATHS "${_sdk}/lib"
                 NO_DEFAULT_PATH NO_CACHE)
    if(NOT HOST_SDK_${_name}_LIBRARY)
        message(FATAL_ERROR
            "HOST_SDK_DIR is set to \"${HOST_SDK_DIR}\", but its lib/ folder has no ${_name} "
            "library (lib${_name}.so). Set HOST_SDK_DIR to the SDK folder that holds include/ "
            "and lib/.")
    endif()
    list(APPEND _sdk_libraries "${HOST_SDK_${_name}_LIBRARY}")
endforeach()

add_library(plugin_host INTERFACE)
# The SDK's headers sit in include/maya/ and include each other as <maya/NAME.h>; the plug-ins
# include them by name (<MString.h>), so both folders go on the include path.
target_include_directories(plugin_host SYSTEM INTERFACE "${_sdk}/include" "${_sdk}/include/maya")
target_compile_definitions(plugin_host INTERFACE
    LINUX LINUX_64 Bits64_ _BOOL REQUIRE_IOSTREAM FUNCPROTO)
target_link_libraries(plugin_host INTERFACE ${_sdk_libraries})
message(STATUS "Host SDK: ${_sdk} (plug-ins only, for host ${HOST_VERSION})")
