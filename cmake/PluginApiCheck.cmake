# plugin_api_check: compiles every plug-in source for every host version against the host API
# headers alone (host/include, no hostsim/ folder, none of the stand-in's own definitions), so
# a plug-in that reaches for something the real host API lacks fails to build. Compile only,
# not part of the default build: `cmake --build BUILD --target plugin_api_check`.

# What the host API headers need to pick a host version; the real SDK's headers carry it.
function(host_api_header_definitions version out)
    host_api_version(${version} api)
    set(${out} MAYA_API_VERSION=${api} PARENT_SCOPE)
endfunction()

# The API headers as the SDK gives them: the files of host/include, none of its subfolders. The
# copy's folder is named after the list of headers, so a header taken out of host/include is
# gone from the next check too.
file(GLOB _api_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/host/include/*.h)
string(MD5 _api_headers_id "${_api_headers}")
set(_api_include ${CMAKE_BINARY_DIR}/plugin_api_check/${_api_headers_id})
add_custom_command(OUTPUT ${_api_include}/.copied
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_api_include}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_api_headers} ${_api_include}
    COMMAND ${CMAKE_COMMAND} -E touch ${_api_include}/.copied
    DEPENDS ${_api_headers}
    COMMENT "Copying the host API headers for the plug-in API check")
add_custom_target(plugin_api_headers DEPENDS ${_api_include}/.copied)

add_custom_target(plugin_api_check)
get_target_property(_kestrix_generated kestrix_settings INTERFACE_INCLUDE_DIRECTORIES)
foreach(_dir common motionark kestrix lenspeek)
    file(GLOB _sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_dir}/*.cpp)
    if(NOT _sources)
        continue()
    endif()
    foreach(_version ${HOST_VERSIONS})
        set(_target plugin_api_check_${_dir}_${_version})
        add_library(${_target} OBJECT EXCLUDE_FROM_ALL ${_sources})
        target_include_directories(${_target} PRIVATE
            ${_api_include} ${PROJECT_SOURCE_DIR}/common ${PROJECT_SOURCE_DIR}/${_dir})
        add_dependencies(${_target} plugin_api_headers)
        host_api_header_definitions(${_version} _definitions)
        target_compile_definitions(${_target} PRIVATE ${_definitions})
        # Only whether it compiles matters here.
        target_compile_options(${_target} PRIVATE -O0 -g0)
        if(_dir STREQUAL "kestrix")
            # The loader's own settings header and its archive and file libraries.
            target_include_directories(${_target} PRIVATE ${_kestrix_generated})
            target_link_libraries(${_target} PRIVATE kestrix_zip)
        endif()
        add_dependencies(plugin_api_check ${_target})
    endforeach()
endforeach()
