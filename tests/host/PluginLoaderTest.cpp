// Loading a plug-in library, its command in query and edit mode, its callbacks, unloading.
#include "HostFixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using hostsim::Value;

class PluginLoaderTest : public HostFixture {};

TEST_F(PluginLoaderTest, LoadsRunsAndUnloadsAPlugin) {
    loadPlugin("testPlugin");
    EXPECT_TRUE(host().isPluginLoaded("testPlugin"));
    EXPECT_OK(run("hostTest -e -number 5 -text \"hello world\" -double 2.5;"));
    EXPECT_EQ(eval("hostTest -q -number;").asInt(), 5);
    EXPECT_EQ(eval("hostTest -q -t;").asString(), "hello world");
    EXPECT_EQ(eval("hostTest -q -d;").asFloat(), 2.5);
    EXPECT_EQ(eval("hostTest a b;").display(), "a b");
    // The load path is the folder of the library.
    EXPECT_EQ(eval("hostTest -q -path;").asString(),
              std::filesystem::canonical(std::string(TEST_PLUGIN_DIR)).generic_string());
    unloadPlugin("testPlugin");
    EXPECT_FALSE(host().isPluginLoaded("testPlugin"));
    EXPECT_FALSE(run("hostTest -q -n;"));
}

TEST_F(PluginLoaderTest, ExportsTheApiVersionOfTheBuild) {
    std::string path =
        std::string(TEST_PLUGIN_DIR) + "/testPlugin" HOST_PLUGIN_SUFFIX HOST_PLUGIN_EXTENSION;
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    ASSERT_NE(handle, nullptr) << GetLastError();
    auto* version = reinterpret_cast<const char*>(GetProcAddress(handle, "MApiVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, HOST_API_VERSION_TEXT);
    FreeLibrary(handle);
#else
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto* version = static_cast<const char*>(dlsym(handle, "MApiVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, HOST_API_VERSION_TEXT);
    dlclose(handle);
#endif
}

TEST_F(PluginLoaderTest, SecondLoadIsRefusedWithAWarning) {
    loadPlugin("testPlugin");
    EXPECT_OK(run("hostTest -e -n 3;"));
    EXPECT_OK(host().loadPlugin("testPlugin"));
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0], "Plug-in \"testPlugin" HOST_PLUGIN_SUFFIX "\" is already loaded.");
    EXPECT_EQ(eval("hostTest -q -n;").asInt(), 3); // not initialized again
}

TEST_F(PluginLoaderTest, MissingPluginFails) {
    EXPECT_FALSE(run("loadPlugin noSuchPlugin;"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors()[0], "Plug-in \"noSuchPlugin\" was not found on the plug-in path.");
}

TEST_F(PluginLoaderTest, IdleAndSceneCallbacksAreDeliveredUntilRemoved) {
    loadPlugin("testPlugin");
    EXPECT_OK(runInteractive("hostTest -idle; hostTest -scene;"));
    int idleAfterRegistering = eval("hostTest -q -idleCalls;").asInt();
    EXPECT_GE(idleAfterRegistering, 1);
    runIdle();
    EXPECT_EQ(eval("hostTest -q -idleCalls;").asInt(), idleAfterRegistering + 1);

    EXPECT_OK(run("file -new;"));
    std::string scene = (tempDir() / "scenes" / "s.ma").generic_string();
    std::filesystem::create_directories(tempDir() / "scenes");
    EXPECT_OK(run("file -rename \"" + scene + "\"; file -save;"));
    EXPECT_EQ(eval("hostTest -q -sceneCalls;").asInt(), 3); // after new, before and after save

    EXPECT_OK(run("hostTest -removeAll;"));
    runIdle();
    EXPECT_EQ(eval("hostTest -q -idleCalls;").asInt(), idleAfterRegistering + 1);
    EXPECT_OK(run("file -new;"));
    EXPECT_EQ(eval("hostTest -q -sceneCalls;").asInt(), 3);
}

TEST_F(PluginLoaderTest, RemovingAnUnknownCallbackFailsHarmlessly) {
    EXPECT_FALSE(MMessage::removeCallback(987654));
    EXPECT_FALSE(MMessage::removeCallback(0));
    loadPlugin("testPlugin");
    EXPECT_OK(run("hostTest -idle;"));
    EXPECT_EQ(host().callbacks().size(), 1u);
    EXPECT_FALSE(MMessage::removeCallback(987654));
    EXPECT_EQ(host().callbacks().size(), 1u);
}

TEST_F(PluginLoaderTest, CallbacksLeftBehindAreRemovedBeforeTheLibraryCloses) {
    loadPlugin("testPlugin");
    EXPECT_OK(run("hostTest -leakIdle; hostTest -idle;"));
    EXPECT_EQ(host().callbacks().size(), 2u);
    unloadPlugin("testPlugin");
    EXPECT_EQ(host().callbacks().size(), 0u);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0],
              "Plug-in \"testPlugin" HOST_PLUGIN_SUFFIX
              "\" left 0 command(s) and 1 callback(s) registered; the host removed them.");
    runIdle(); // nothing left that points into the closed library
}

// A plug-in that unloads itself from its own command or callback keeps running until that code
// has returned: the library closes after the outermost call into plug-in code.
TEST_F(PluginLoaderTest, AnUnloadFromInsideThePluginWaitsUntilItsCodeReturns) {
    struct Case {
        const char* name;
        const char* text; // run at top level after loading
    };
    const Case cases[] = {
        {"its command", "hostTest -run \"unloadPlugin testPlugin\";"},
        {"a command nested in its command",
         "hostTest -run \"hostTest -run \\\"eval unloadPlugin testPlugin\\\"\";"},
        {"its idle callback", "hostTest -idleRun \"unloadPlugin testPlugin\";"},
        {"the host exit", "hostTest -run \"quit\";"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host().reset();
        loadPlugin("testPlugin");
        EXPECT_OK(runInteractive(c.text));
        EXPECT_FALSE(host().isPluginLoaded("testPlugin"));
        EXPECT_TRUE(errors().empty()) << outputText();
        EXPECT_EQ(host().callbacks().size(), 0u);
        runIdle(); // nothing left that points into the closed library
        EXPECT_FALSE(run("hostTest -q -n;"));
    }
}

TEST_F(PluginLoaderTest, UnloadAndLoadAgainFromInsideThePluginKeepTheirOrder) {
    loadPlugin("testPlugin");
    EXPECT_OK(run("hostTest -e -n 7;"));
    // The unload waits for the command; the load is queued behind it, so the plug-in comes back
    // fresh.
    EXPECT_OK(run("hostTest -run \"unloadPlugin testPlugin; loadPlugin testPlugin;"
                  " hostTest -e -n 8\";"));
    EXPECT_TRUE(host().isPluginLoaded("testPlugin"));
    EXPECT_EQ(eval("hostTest -q -n;").asInt(), 0);
    EXPECT_TRUE(errors().empty()) << outputText();
}
