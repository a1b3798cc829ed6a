// Finding, sourcing and refreshing package scripts through the Kestrix command.
#include "KestrixFixture.h"
#include "TestEnvironment.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Each script prints its own "sourced" line, so the output shows which one ran.
const std::string toolScript = "global proc Tool() { print \"ui tool sourced\\n\"; }\n";
const std::string helloScript = "global proc hello() { print \"hello sourced\\n\"; }\n";
const std::string brokenScript =
    "global proc broken() { print \"never\\n\"; \n"; // no closing brace

} // namespace

class ScriptPackageTest : public KestrixFixture {
  protected:
    // Writes the package, loads the plug-in and discards the load messages, so each test sees only
    // what its own commands print.
    void loadWith(const ScriptList& scripts) {
        writePackage(scripts);
        ASSERT_OK(loadCopy());
        clearOutput();
    }
};

TEST_F(ScriptPackageTest, HasScriptMatchesFileNamesInAnyFolderButLoadNeedsTheExactPath) {
    loadWith({{"scripts/ui/Tool.mel", toolScript}, {"scripts/hello.mel", helloScript}});
    // hasScript matches the file name regardless of case and of the folder below scripts/, so
    // "tool.MEL" finds scripts/ui/Tool.mel.
    EXPECT_TRUE(eval("Kestrix -hasScript \"tool.MEL\";").truthy());
    EXPECT_TRUE(eval("Kestrix -hsc \"HELLO.mel\";").truthy());
    // A path that includes scripts/ is not matched, nor is an empty name or a name not in the
    // package.
    EXPECT_FALSE(eval("Kestrix -hsc \"scripts/ui/Tool.mel\";").truthy());
    EXPECT_FALSE(eval("Kestrix -hsc \"\";").truthy());
    EXPECT_FALSE(eval("Kestrix -hsc \"other.mel\";").truthy());
    EXPECT_TRUE(errors().empty()) << outputText();

    for (const char* name : {"tool.MEL", "Tool.mel", "HELLO.mel"}) {
        clearOutput();
        EXPECT_FALSE(run(std::string("Kestrix -loadScript \"") + name + "\" \"\";")) << name;
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors()[0], errorLine("Error unpacking a script: ", 758));
    }
    // None of the failed loads left a temporary file behind.
    EXPECT_TRUE(tempLeftovers().empty());
}

TEST_F(ScriptPackageTest, LoadSourcesTheScriptRunsTheFollowUpAndLeavesNoTemporaryFile) {
    loadWith({{"scripts/hello.mel", helloScript}, {"scripts/broken.mel", brokenScript}});
    // The follow-up "hello" calls the proc that the sourced script defined, so it must run after
    // sourcing.
    ASSERT_OK(run("Kestrix -loadScript \"hello.mel\" \"hello\";"));
    EXPECT_NE(outputText().find("hello sourced"), std::string::npos);
    EXPECT_TRUE(eval("exists \"hello\";").truthy());
    EXPECT_TRUE(tempLeftovers().empty());

    // Sourcing fails: still success, no follow-up, no file left.
    clearOutput();
    // The command still returns success when sourcing fails; the errors come from the failed
    // sourcing.
    EXPECT_OK(run("Kestrix -lsc \"broken.mel\" \"print \\\"follow-up ran\\\"\";"));
    EXPECT_EQ(outputText().find("follow-up ran"), std::string::npos);
    EXPECT_FALSE(errors().empty());
    EXPECT_TRUE(tempLeftovers().empty());
}

TEST_F(ScriptPackageTest, EmptyNameRunsOnlyTheFollowUpEvenWithoutAPackage) {
    loadWith({{"scripts/hello.mel", helloScript}});
    // Removing the package and refreshing leaves the plug-in holding no package.
    fs::remove(packagePath());
    EXPECT_FALSE(run("Kestrix -refresh;"));
    clearOutput();
    // With an empty script name no package is read, so the output is just the follow-up's text,
    // with no errors.
    EXPECT_OK(run("Kestrix -lsc \"\" \"print \\\"only the command\\\"\";"));
    EXPECT_EQ(outputText(), "only the command");
    EXPECT_TRUE(errors().empty());
}

TEST_F(ScriptPackageTest, MissingPackageFileIsReportedAndReopenedLater) {
    loadWith({{"scripts/hello.mel", helloScript}});
    // The package is moved away rather than deleted so it can be put back later.
    fs::rename(packagePath(), tempDir() / "saved.bin");
    EXPECT_FALSE(run("Kestrix -refresh;"));
    // The plug-in names the canonical plug-in folder, hence fs::canonical.
    std::string readError = "Is the Kestrix_Data.bin missing in the plugin-ins folder? It can't be "
                            "read to memory. Error: Unable open the file: \"" +
                            fs::canonical(pluginFolder()).generic_string() +
                            "/Kestrix_Data.bin\" to read.";
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], errorLine(readError, 186));
    EXPECT_EQ(infos(), std::vector<std::string>{"Unable to reload Kestrix package."});

    clearOutput();
    EXPECT_FALSE(eval("Kestrix -hsc \"hello.mel\";").truthy());
    // A lookup without a package tries to read the file again, shows the read error at 186, then
    // its own error at 707.
    EXPECT_EQ(errors(),
              (std::vector<std::string>{errorLine(readError, 186),
                                        errorLine("Error loading Kestrix scripts.", 707)}));
    clearOutput();
    EXPECT_FALSE(run("Kestrix -lsc \"hello.mel\" \"\";"));
    // A load without a package shows the read error first, then its own error at 740.
    ASSERT_GE(errors().size(), 2u);
    EXPECT_EQ(errors()[1], errorLine("Error loading Kestrix scripts.", 740));

    // Once the file is back, the next request opens it again.
    fs::rename(tempDir() / "saved.bin", packagePath());
    clearOutput();
    // The restored file is read again on this request, without any refresh.
    EXPECT_TRUE(eval("Kestrix -hsc \"hello.mel\";").truthy());
    EXPECT_OK(run("Kestrix -lsc \"hello.mel\" \"hello\";"));
    EXPECT_NE(outputText().find("hello sourced"), std::string::npos);
}

TEST_F(ScriptPackageTest, MissingOrEmptyPackageFailsTheLoad) {
    EXPECT_FALSE(loadCopy());
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors()[0].find("Line:186]"), std::string::npos);
    EXPECT_NE(outputText().find("[Kestrix] Error open the data package :("), std::string::npos);

    clearOutput();
    // An empty file fails in the same read step, with an "is empty." detail.
    writeFile(packagePath(), "");
    EXPECT_FALSE(loadCopy());
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors()[0].find("is empty.  @ [File: .\\KestrixCmd Line:186]"), std::string::npos)
        << errors()[0];

    clearOutput();
    writeFile(packagePath(), std::string(2000, 'x'));
    EXPECT_FALSE(loadCopy());
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], errorLine("Is the Kestrix_Data.bin missing in the plugin-ins folder? "
                                     "It can't be opened.",
                                     199));
}

TEST_F(ScriptPackageTest, APipeInPlaceOfThePackageFailsTheLoadAtOnce) {
    // Opening a pipe that nobody writes to would wait forever.
    ASSERT_TRUE(makeFifo(packagePath()));
    EXPECT_FALSE(loadCopy());
    ASSERT_FALSE(errors().empty());
    // The read step refuses the pipe as not a regular file instead of blocking on it.
    EXPECT_EQ(errors()[0],
              errorLine("Is the Kestrix_Data.bin missing in the plugin-ins folder? It can't be "
                        "read to memory. Error: The file: \"" +
                            fs::canonical(pluginFolder()).generic_string() +
                            "/Kestrix_Data.bin\" is not a regular file.",
                        186));
}

TEST_F(ScriptPackageTest, ShortAndEmptyEntries) {
    // An 8-byte entry "print 1;", an empty entry and a folder entry.
    writeRawPackage(
        {{"scripts/short.mel", "print 1;"}, {"scripts/empty.mel", ""}, {"scripts/dir/", ""}});
    ASSERT_OK(loadCopy());
    clearOutput();
    // 8 bytes is below the 15 that deciphering needs, and the message names both numbers.
    EXPECT_FALSE(run("Kestrix -lsc \"short.mel\" \"\";"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0],
              errorLine("Error unpacking a script: The script entry holds 8 bytes, too few to "
                        "decipher (at least 15 are needed).",
                        758));
    clearOutput();
    // The empty script counts as loaded, and only its follow-up prints.
    EXPECT_OK(run("Kestrix -lsc \"empty.mel\" \"print \\\"after empty\\\"\";"));
    EXPECT_EQ(outputText(), "after empty");
    clearOutput();
    // The folder entry yields no data and is refused as NULL memory data.
    EXPECT_FALSE(run("Kestrix -lsc \"dir/\" \"\";"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], errorLine("Error unpacking a script: The memory data is NULL.", 758));
    EXPECT_TRUE(tempLeftovers().empty());
}

TEST_F(ScriptPackageTest, RefreshReportOfASingleKnownScript) {
    // The script prints "tool sourced" each time it is sourced, so its second appearance shows the
    // refresh re-sourced it.
    loadWith({{"scripts/tool.mel", "global proc tool() {}\nprint \"tool sourced\\n\";\n"}});
    ASSERT_OK(run("Kestrix -lsc \"tool.mel\" \"\";"));
    clearOutput();
    // The refresh report is one info: a header, one line per script, and a closing line of 49
    // dashes.
    ASSERT_OK(run("Kestrix -refresh;"));
    EXPECT_EQ(infos(),
              std::vector<std::string>{"[Kestrix] Script Refreshing Report:----------------\n"
                                       "[Kestrix] Successfully Refreshed script: tool.mel\n" +
                                       std::string(49, '-')});
    EXPECT_NE(outputText().find("tool sourced"), std::string::npos);
}

TEST_F(ScriptPackageTest, RefreshSkipsUnknownAndUpperCaseAndReportsSubFolderScripts) {
    loadWith({{"scripts/ui/Tool.mel", toolScript},
              {"scripts/hello.mel", helloScript},
              {"scripts/Upper.MEL", "global proc Upper() { print \"upper\\n\"; }\n"},
              {"scripts/notes.txt", "just some notes of the package\n"}});
    // The host now knows Tool and Upper but not hello, so hello.mel has no known proc to refresh.
    ASSERT_OK(run("global proc Tool() {} global proc Upper() {}"));
    ASSERT_OK(run("Kestrix -refresh;"));
    ASSERT_EQ(infos().size(), 1u) << outputText();
    // Only Tool.mel is reported, as failed, because loading needs its full ui/ path; Upper.MEL,
    // though known to the host, does not appear in the report.
    EXPECT_EQ(infos()[0], "[Kestrix] Script Refreshing Report:----------------\n"
                          "[Kestrix] Failed to refresh script: Tool.mel\n" +
                              std::string(49, '-'));
    EXPECT_EQ(errors().front(), errorLine("Error unpacking a script: ", 758));
    EXPECT_TRUE(tempLeftovers().empty());
}

TEST_F(ScriptPackageTest, WithoutATemporaryNameTheScriptGoesThroughTheWorkingFolder) {
    loadWith({{"scripts/hello.mel", helloScript}});
    // The variable names a folder that doesn't exist, so no temporary name can be had there.
    setEnvironment(kTemporaryFolderVariable,
                   (tempDir() / "no-such-folder")); // no temporary name can be had
    fs::path work = tempDir() / "work";
    fs::create_directories(work);
    fs::path saved = fs::current_path();
    // Switching the working folder to work lets any file written relative to it be counted there.
    fs::current_path(work);
    MStatus loaded = run("Kestrix -lsc \"hello.mel\" \"hello\";");
    // Counted before the working folder is put back; 0 means the script written there was removed.
    auto left = std::distance(fs::directory_iterator(work), fs::directory_iterator());
    // Restored right after the run and the count, before any check, so later code runs in the
    // original folder.
    fs::current_path(saved);
    EXPECT_OK(loaded);
    EXPECT_NE(outputText().find("hello sourced"), std::string::npos) << outputText();
    EXPECT_EQ(left, 0);
}
