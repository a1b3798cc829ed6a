// The Kestrix command's flags and the plug-in's load and unload, through the host.
#include "KestrixFixture.h"

namespace fs = std::filesystem;

class KestrixCommandTest : public KestrixFixture {};

TEST_F(KestrixCommandTest, LoadShowsTheBannerRefreshesTheUiAndUnloadCleansUp) {
    ASSERT_OK(run("global proc Kestrix_refreshKestrixUI() { print \"ui refreshed\\n\"; }"
                  "global proc KX_cleanUpAfterUnloadKestrix() { print \"cleaned up\\n\"; }"));
    writePackage({{"scripts/a.mel", "global proc a() { print \"a\\n\"; }\n"}});
    ASSERT_OK(loadCopy());
    std::string banner =
        std::string(36, '=') + " Kestrix Pro Load Info Start " + std::string(35, '=');
    ASSERT_GE(infos().size(), 2u);
    EXPECT_EQ(infos()[0], banner);
    EXPECT_EQ(banner.size(), 100u);
    EXPECT_NE(outputText().find("ui refreshed"), std::string::npos);
    EXPECT_EQ(eval("Kestrix -loadDirectory;").asString(),
              fs::canonical(pluginFolder()).generic_string());

    clearOutput();
    ASSERT_OK(host().unloadPlugin("Kestrix"));
    EXPECT_NE(outputText().find("cleaned up"), std::string::npos);
    EXPECT_FALSE(run("Kestrix -q -v;"));
}

TEST_F(KestrixCommandTest, VersionTestAndFlagOrder) {
    loadPlugin("Kestrix"); // the example package of the build
    EXPECT_DOUBLE_EQ(eval("Kestrix -q -v;").asFloat(), 3.1);
    EXPECT_TRUE(eval("Kestrix -version;").isNone());
    EXPECT_DOUBLE_EQ(eval("Kestrix -q -tst -v;").asFloat(), 3.1);
    EXPECT_OK(run("Kestrix -test;"));
    EXPECT_OK(run("Kestrix -q -test;"));
    EXPECT_OK(run("Kestrix -e -v;"));
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(KestrixCommandTest, RunsWithoutAKnownFlagFail) {
    loadPlugin("Kestrix");
    EXPECT_FALSE(run("Kestrix \"some\" \"objects\";"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], "Invalid flag: some");
    clearOutput();
    EXPECT_FALSE(run("Kestrix;"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], "Invalid flag: ");
    clearOutput();
    // An unknown flag fails in the parse; the command itself shows nothing of its own.
    EXPECT_FALSE(run("Kestrix -noSuchFlag;"));
    for (const auto& e : errors())
        EXPECT_EQ(e.find("[Kestrix]"), std::string::npos) << e;
}

TEST_F(KestrixCommandTest, QueryMode) {
    loadPlugin("Kestrix");
    EXPECT_FALSE(run("Kestrix -q -loadScript \"kestrixHello.mel\" \"\";"));
    EXPECT_FALSE(run("Kestrix -q -archieve \"x.zip\" \"a\" \"b\";"));
    EXPECT_FALSE(fs::exists("x.zip"));
    EXPECT_TRUE(eval("Kestrix -hasScript \"kestrixHello.mel\";").truthy());

    // Flags without arguments act the same in query mode.
    EXPECT_EQ(eval("Kestrix -q -loadDirectory;").asString(),
              eval("Kestrix -loadDirectory;").asString());
    clearOutput();
    EXPECT_OK(run("Kestrix -q -refresh;"));
    ASSERT_EQ(infos().size(), 1u) << outputText();
    EXPECT_EQ(infos()[0].rfind("[Kestrix] Script Refreshing Report:", 0), 0u);
    // In query mode a flag takes no arguments: the name is a string object, the flag has no
    // name to look for, and the command fails without a result.
    clearOutput();
    EXPECT_FALSE(run("Kestrix -q -hasScript \"kestrixHello.mel\";"));
    EXPECT_FALSE(run("Kestrix -q -listArchieve \"x.zip\";"));
    for (const auto& e : errors())
        EXPECT_EQ(e.find("[Kestrix]"), std::string::npos) << e;
}
