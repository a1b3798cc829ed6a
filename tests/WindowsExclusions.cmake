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

# MinGW's std::filesystem makes no symbolic links ("Function not implemented"), so these cases
# can't set up the link they check; the Windows file system's own handling of links is held to
# its contract by file_system_contract_tests.
list(APPEND WINDOWS_EXCLUDED_CASES_motionark_core_tests
     WritingTaskTest.ALinkAtThePathIsReplacedNotFollowed
     RescuePointStoreTest.NewPointIsMadeAtOnceAndNeverOneThatExists
     RescuePointStoreTest.SceneFolderThatCannotBeListedGivesNoPointNumber)
list(APPEND WINDOWS_EXCLUDED_CASES_motionark_plugin_tests
     UseRescueTest.InitializeListsFoldersAndLinksToThemInNameOrder
     UseRescueTest.RemoveDirectoryRefusesEverythingElse)
list(APPEND WINDOWS_EXCLUDED_CASES_kestrix_plugin_tests
     ArchiveCommandTest.ExtractionReplacesALinkAtTheTargetInsteadOfWritingThroughIt
     ArchiveCommandTest.ArchiveAtALinkReplacesTheFileTheLinkLeadsTo)
# FIFOs (and, in the first, a symbolic link) exist on POSIX systems only.
list(APPEND WINDOWS_EXCLUDED_CASES_motionark_plugin_tests
     UseRescueTest.AnicObjectNameReadsABoundedHeadOfRegularFilesOnly)
list(APPEND WINDOWS_EXCLUDED_CASES_kestrix_plugin_tests
     ScriptPackageTest.APipeInPlaceOfThePackageFailsTheLoadAtOnce)
# Folder names with characters Windows file names can't hold (double quote, "*", "?", ...).
list(APPEND WINDOWS_EXCLUDED_CASES_motionark_plugin_tests
     UseRescueTest.FolderNamesCannotActAsCommands
     UseRescueTest.RemoveDirectoryTakesOnlyRescueFoldersThroughTheFileSystem
     CurveBackupTest.AwkwardRootNamesReachTheFileCommandsIntact)
# A scene path without a drive ("/home/anim/scenes/walk.ma") is on the current drive on
# Windows, and its folder name gets that drive ("Z$%home%..." under Wine).
list(APPEND WINDOWS_EXCLUDED_CASES_motionark_core_tests
     RescuePointStoreTest.SceneFolderNameFromCurrentFile)
# POSIX modes: a backup keeps its file's mode, a folder made unreadable or unwritable with
# chmod, private temporary files checked by their mode bits.
list(APPEND WINDOWS_EXCLUDED_CASES_motionark_plugin_tests
     CurveBackupTest.RewrittenBackupKeepsItsModeAndFailuresTellWhatIsKept
     CurveBackupTest.SceneFolderThatCannotBeListedStartsNoPointAgain)
list(APPEND WINDOWS_EXCLUDED_CASES_kestrix_unit_tests
     FileUtilsTest.TemporaryFilesArePrivateAndOnlyInAFolderNoOtherUserMaySwapThemIn
     FileUtilsTest.PrivateTempFilesComeFromOneCreate)
# Run programs of the build machine through the shell (Info-ZIP's zip and unzip, Python, the
# package writer with a POSIX command line), which a Windows program under Wine can't start.
list(APPEND WINDOWS_EXCLUDED_CASES_kestrix_unit_tests
     KxpackTest.PackagesEveryScriptUnderScriptsByItsRelativePathAndLeavesOtherFilesOut
     KxpackTest.RefusesShortScripts)
list(APPEND WINDOWS_EXCLUDED_CASES_kestrix_plugin_tests
     ArchiveCommandTest.WrittenArchivesStartWithReservedBytesAndPassStandardReaders
     ArchiveCommandTest.InfoZipArchivesAreListedAndExtracted
     ArchiveCommandTest.ZipSlipEntriesExtractNothingOutsideTheTarget
     ArchiveCommandTest.DamagedEntriesLeaveNothingBehindAndKeepTheOldFile
     ArchiveCommandTest.LargeSourcesAreReadAtFinalizeAndStoredLikeSmallOnes)
# The system's text of a reason is the one of Linux ("No such file or directory"); Windows
# says "File not found".
list(APPEND WINDOWS_EXCLUDED_CASES_kestrix_plugin_tests
     KestrixTextsTest.OperationDetailsReadByteForByte
     Kestrix/ShownTextsTest.AreShownByteForByte/AddingFailed)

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
    # Reads the Linux tour preset's build (build/), not this one.
    Tour.BuildsOnlyWhatItRuns
)
# The probe states the Linux form of MThreadRetVal, a pointer; on Windows the host's header
# declares an integer, as the real one does there.
foreach(_version 2008 2009 2010 2016 2016ex2)
    list(APPEND WINDOWS_EXCLUDED_SCRIPT_TESTS ApiProbe.ThreadRetValIsPointer.${_version})
endforeach()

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
