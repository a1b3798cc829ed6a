# The tests that do not run in the Windows builds, each with the reason: this file is the one
# place that leaves tests out there. Included by tests/CMakeLists.txt in Windows builds only.
#
# - WINDOWS_EXCLUDED_SOURCES: test sources not built.
# - WINDOWS_EXCLUDED_CASES_<program>: gtest cases ("Suite.Case", "Suite.*") left out of that
#   program's test list (gtest_discover_tests gets the filter).
# - WINDOWS_EXCLUDED_SCRIPT_TESTS: CTest tests of scripts, disabled (ctest shows them as not
#   run); windows_exclude_script_tests() marks those of the directory it is called in.

set(WINDOWS_EXCLUDED_SOURCES
    # The reference cipher is OpenSSL's; Debian has no OpenSSL for MinGW. The same cipher code
    # is checked against it in the Linux builds.
    kestrix/AesTest.cpp
    # Extraction refusals built on POSIX owners and modes (chown, chmod), FIFOs and inotify
    # watches; the refusal of names pointing outside the folder and of damaged entries is also
    # checked through the archive commands (ArchiveCommandTest).
    kestrix/RefusedEntriesTest.cpp
)

# The Windows build's regular expressions are the standard library's (MinGW has no POSIX
# regcomp), which backtrack: the long texts of this case take minutes instead of milliseconds.
# "match" on short texts is still checked (InterpreterTest).
list(APPEND WINDOWS_EXCLUDED_CASES_host_tests
     InterpreterLimitsTest.MatchTakesLongTextsAndRefusesRunawayExpressions)
# Lists a file named c"d: Windows file names can't hold a double quote.
list(APPEND WINDOWS_EXCLUDED_CASES_host_tests InterpreterTest.FileCommandsWorkOnTheFileSystem)

set(WINDOWS_EXCLUDED_SCRIPT_TESTS
    # Reads the ELF symbol tables of the stand-in's object files; the Linux builds run it on the
    # same sources.
    host_layers
    # Drives the runner through a pseudo-terminal (Python's pty), which a Windows program under
    # Wine does not see as a console.
    HostsimRunner.TerminalRunsEachStatementAsTyped
    # Check the Linux set-up scripts and the SDK configure of the build machine, not the
    # Windows build; the Linux builds run them.
    HostSdk.ConfigureChecksSdkFolderAndVersion
    Setup.NonRootUserIsToldOrUsesSudo
    # The source format check: the same sources, run by the Linux builds.
    Format.TrackedSourcesFollowClangFormat
)

function(windows_exclude_script_tests)
    foreach(_test ${WINDOWS_EXCLUDED_SCRIPT_TESTS})
        if(TEST ${_test})
            set_tests_properties(${_test} PROPERTIES DISABLED TRUE)
        endif()
    endforeach()
endfunction()

# gtest_discover_tests as GoogleTest.cmake has it, with the program's excluded cases left out.
include(GoogleTest)
function(gtest_discover_tests target)
    set(_excluded ${WINDOWS_EXCLUDED_CASES_${target}})
    if(_excluded)
        list(JOIN _excluded ":" _joined)
        _gtest_discover_tests(${target} ${ARGN} TEST_FILTER "-${_joined}")
    else()
        _gtest_discover_tests(${target} ${ARGN})
    endif()
endfunction()
