// Kestrix unloaded by the suite's scripts while its own code runs them: from the procedures it
// runs at load and unload, from a package script it sources and from a follow-up command. The
// host keeps running and the plug-in is gone once its command or entry point has returned.
#include "KestrixFixture.h"

namespace {

const std::string byeScript = "global proc bye() {}\nunloadPlugin Kestrix;\n";
const std::string helloScript = "global proc hello() { print \"hello sourced\\n\"; }\n";

struct Case {
    const char* name;
    const char* procedures; // defined before the load
    const char* text;       // run after the load; "" when the load itself unloads
};

} // namespace

class UnloadFromOwnScriptsTest : public KestrixFixture {};

TEST_F(UnloadFromOwnScriptsTest, TheHostGoesOnAndThePluginIsGoneAfterwards) {
    const Case cases[] = {
        {"the procedure run at load",
         "global proc Kestrix_refreshKestrixUI() { unloadPlugin Kestrix; }", ""},
        {"the clean-up procedure run at unload",
         "global proc KX_cleanUpAfterUnloadKestrix() { unloadPlugin Kestrix; }",
         "unloadPlugin Kestrix;"},
        {"a follow-up command", "", "Kestrix -loadScript \"hello.mel\" \"unloadPlugin Kestrix\";"},
        {"a follow-up command without a script", "", "Kestrix -lsc \"\" \"unloadPlugin Kestrix\";"},
        {"a sourced package script", "", "Kestrix -loadScript \"bye.mel\" \"\";"},
        {"a package script sourced again by -refresh", "global proc bye() {}", "Kestrix -refresh;"},
        {"quit in a follow-up command", "", "Kestrix -lsc \"\" \"quit\";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host().reset();
        ASSERT_OK(run("global proc Kestrix_refreshKestrixUI() {}"));
        ASSERT_OK(run(c.procedures));
        writePackage({{"scripts/hello.mel", helloScript}, {"scripts/bye.mel", byeScript}});
        ASSERT_OK(loadCopy());
        ASSERT_OK(run(c.text));
        EXPECT_FALSE(host().isPluginLoaded("Kestrix"));
        EXPECT_FALSE(eval("exists Kestrix").truthy());
        EXPECT_TRUE(errors().empty()) << outputText();
        EXPECT_TRUE(tempLeftovers().empty());
        EXPECT_OK(run("print \"still running\\n\";"));
    }
}

TEST_F(UnloadFromOwnScriptsTest, AFollowUpCanLoadThePluginAgainAfterUnloadingIt) {
    writePackage({{"scripts/hello.mel", helloScript}});
    ASSERT_OK(loadCopy());
    std::string again =
        "unloadPlugin Kestrix; loadPlugin " +
        quote(pluginFolder() / ("Kestrix" HOST_PLUGIN_SUFFIX HOST_PLUGIN_EXTENSION)) + "; hello;";
    clearOutput();
    ASSERT_OK(run("Kestrix -lsc \"hello.mel\" " + quote(again) + ";"));
    EXPECT_TRUE(host().isPluginLoaded("Kestrix"));
    EXPECT_TRUE(errors().empty()) << outputText();
    // The follow-up ran before the unload, then the plug-in loaded again with its banner.
    std::string out = outputText();
    auto sourced = out.find("hello sourced");
    auto banner = out.find("Kestrix Pro Load Info Start");
    EXPECT_NE(sourced, std::string::npos) << out;
    EXPECT_NE(banner, std::string::npos) << out;
    EXPECT_LT(sourced, banner) << out;
    EXPECT_DOUBLE_EQ(eval("Kestrix -q -version;").asFloat(), 3.1);
}
