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

# The SDK states its API version in MTypes.h; the plug-ins built here are named after
# HOST_VERSION, so the two must agree.
set(_sdk_types "${_sdk}/include/maya/MTypes.h")
set(_sdk_api_version "")
if(EXISTS "${_sdk_types}")
    file(STRINGS "${_sdk_types}" _sdk_api_define
         REGEX "^[ \t]*#[ \t]*define[ \t]+MAYA_API_VERSION[ \t]+[0-9]+")
    if(_sdk_api_define)
        list(GET _sdk_api_define 0 _sdk_api_define)
        string(REGEX REPLACE "^[ \t]*#[ \t]*define[ \t]+MAYA_API_VERSION[ \t]+([0-9]+).*$" "\\1"
               _sdk_api_version "${_sdk_api_define}")
    endif()
endif()
if(NOT _sdk_api_version)
    message(FATAL_ERROR
        "HOST_SDK_DIR is set to \"${HOST_SDK_DIR}\", but its include/maya/MTypes.h does not "
        "state the SDK's API version (#define MAYA_API_VERSION). Set HOST_SDK_DIR to the "
        "host's SDK folder.")
endif()
if(NOT _sdk_api_version STREQUAL HOST_API_VERSION)
    set(_sdk_host_version "")
    foreach(_version ${HOST_VERSIONS})
        host_api_version(${_version} _api)
        if(_api STREQUAL _sdk_api_version)
            set(_sdk_host_version ${_version})
        endif()
    endforeach()
    if(_sdk_host_version)
        set(_sdk_hint "Configure with -DHOST_VERSION=${_sdk_host_version} for this SDK.")
    else()
        string(REPLACE ";" ", " _known "${HOST_VERSIONS}")
        set(_sdk_hint "None of the host versions this build knows (${_known}) has that API version.")
    endif()
    message(FATAL_ERROR
        "The SDK in \"${HOST_SDK_DIR}\" is of API version ${_sdk_api_version} (its "
        "include/maya/MTypes.h), but HOST_VERSION is ${HOST_VERSION} (API version "
        "${HOST_API_VERSION}); the plug-ins would be named for the wrong host. ${_sdk_hint}")
endif()

add_library(plugin_host INTERFACE)
# The SDK's headers sit in include/maya/ and include each other as <maya/NAME.h>; the plug-ins
# include them by name (<MString.h>), so both folders go on the include path.
target_include_directories(plugin_host SYSTEM INTERFACE "${_sdk}/include" "${_sdk}/include/maya")
target_compile_definitions(plugin_host INTERFACE
    LINUX LINUX_64 Bits64_ _BOOL REQUIRE_IOSTREAM FUNCPROTO)
target_link_libraries(plugin_host INTERFACE ${_sdk_libraries})
message(STATUS "Host SDK: ${_sdk} (plug-ins only, for host ${HOST_VERSION})")
