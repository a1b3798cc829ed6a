# Compiles one API probe (syntax only) for one host API version and checks the outcome:
#   cmake -DCXX=... -DINCLUDE=... -DAPI_VERSION=... -DSOURCE=... -DEXPECT=compiles|refused
#         -P RunProbe.cmake
execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -DMAYA_API_VERSION=${API_VERSION} -I${INCLUDE}
            ${SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "compiles" AND NOT result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} must compile for API ${API_VERSION}:\n${output}")
elseif(EXPECT STREQUAL "refused" AND result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} must not compile for API ${API_VERSION}: the real API refuses it")
endif()
message(STATUS "${EXPECT} for API ${API_VERSION}")
