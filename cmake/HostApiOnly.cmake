# PLUGINS_ONLY builds: plugin_host carries the host API headers alone (host/include, the host
# version as the SDK's headers state it) and no library. The plug-ins link without the host
# library, as host plug-ins do: the process that loads them supplies the host's symbols.
# scripts/check-plugin-symbols.py checks that every symbol they leave open is one the stand-in
# host defines.
#
# host/include is used in place, so that the compiler output of one host version serves every
# other version whose headers read the same (the compiler cache compares preprocessed text);
# it must stay one flat folder, as the SDK's include/maya/ is.
file(GLOB _api_entries LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/host/include/*)
foreach(_entry ${_api_entries})
    if(IS_DIRECTORY ${_entry})
        message(FATAL_ERROR "host/include must hold the API headers only, no folder: ${_entry}")
    endif()
endforeach()
add_library(plugin_host INTERFACE)
target_include_directories(plugin_host INTERFACE ${PROJECT_SOURCE_DIR}/host/include)
target_compile_definitions(plugin_host INTERFACE MAYA_API_VERSION=${HOST_API_VERSION})
message(STATUS "Plug-ins only: against the host API headers alone, for host ${HOST_VERSION}")
