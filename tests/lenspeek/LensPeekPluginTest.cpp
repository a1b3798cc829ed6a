// The plug-in's load and unload, the contexts its command makes, what the host shows of the
// tool, and a whole session in the hostsim runner.
#include "HostsimProcess.h"
#include "LensPeekFixture.h"

#include <MSceneMessage.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kHelp =
    "LMB drag to zoom in / out, MMB drag to pan around, shift+LMB drag to rotate, shift+MMB "
    "click to reset rotation, ctrl+LMB drag to box zoom in / out,ctrl+MMB click / Enter key to "
    "reset all :P";

TEST_F(LensPeekTest, ContextCommandMakesNamedContexts) {
    EXPECT_EQ(tool, "lensPeekToolContext1");
    EXPECT_EQ(eval("lensPeekToolContext").asString(), "lensPeekToolContext2");
    EXPECT_EQ(eval("lensPeekToolContext myPeek").asString(), "myPeek");
    EXPECT_FALSE(run("lensPeekToolContext myPeek")); // taken
    EXPECT_FALSE(run("lensPeekToolContext -q -re noSuchContext"));
    EXPECT_FALSE(run("lensPeekToolContext -e -re false"));
    // Flags given at creation set the new context up.
    EXPECT_EQ(eval("lensPeekToolContext -sp false quiet").asString(), "quiet");
    EXPECT_EQ(eval("lensPeekToolContext -q -sp quiet").asInt(), 0);
    EXPECT_EQ(eval("lensPeekToolContext -q -re quiet").asInt(), 1);
    // The long flag names.
    EXPECT_EQ(eval("lensPeekToolContext -snap false long").asString(), "long");
    EXPECT_OK(run("lensPeekToolContext -e -resetBeforeSave false long"));
    EXPECT_EQ(eval("lensPeekToolContext -q -snap long").asInt(), 0);
    EXPECT_EQ(eval("lensPeekToolContext -q -resetBeforeSave long").asInt(), 0);
    EXPECT_EQ(eval("lensPeekToolContext -q -camera long").asString(), "");
    EXPECT_OK(run("lensPeekToolContext -e -camera \"\" long"));
}

TEST_F(LensPeekTest, ToolShowsItsTitleIconCursorAndHelp) {
    MPxContext* ctx = context(tool);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(shown().title, "lensPeekTool");
    EXPECT_EQ(ctx->image(MPxContext::kImage1),
              hostCursors() ? "lensPeek_Icon.png" : "lensPeek_Icon.xpm");
    EXPECT_EQ(shown().images[MPxContext::kImage1], ctx->image(MPxContext::kImage1));
    EXPECT_EQ(cursor(), zoomCursor());
    EXPECT_EQ(shown().help, kHelp); // set by setToolTo
    hostsim::ApiAccess::setHelpString(*ctx, "another tool's help");
    MEvent event;
    EXPECT_OK(ctx->doEnterRegion(event)); // entering a view shows it again
    EXPECT_EQ(shown().help, kHelp);
#if MAYA_API_VERSION >= 201600
    EXPECT_EQ(ctx->stringClassName(), "lensPeek");
#endif
    MString name;
    ctx->getClassName(name);
    EXPECT_EQ(name, "lensPeek");
    for (const char* file : {"zoom.cur", "zoomIn.cur", "zoomOut.cur", "hand.cur", "rotate.cur",
                             "lensPeek_Icon.png", "lensPeek_Icon.xpm"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(PLUGIN_DIR) / file)) << file;
}

TEST_F(LensPeekTest, UnloadRemovesEveryCallbackOnceAndDeletesTheContexts) {
    std::string off = eval("lensPeekToolContext").asString();
    ASSERT_OK(run("lensPeekToolContext -e -re false " + off));
    ASSERT_OK(run("lensPeekToolContext -e -re true " + off));
    ASSERT_OK(run("lensPeekToolContext -e -re false " + off));
    eval("lensPeekToolContext");
    std::size_t failedBefore = host().callbacks().failedRemovals();
    // The suite's clean-up runs first, while the context command and the scene callbacks are
    // still there: a save it makes still resets the changed camera.
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("sysFile -md " + quote(tempDir() / "scenes") + "; file -rename " +
                  quote(tempDir() / "scenes" / "unload.ma")));
    ASSERT_OK(run("global proc KX_lensPeek_Delete() { file -save; print (\"suite clean-up \" + "
                  "`lensPeekToolContext -q -re " +
                  tool + "` + \"\\n\"); }"));
    clearOutput();

    unloadPlugin("lensPeek");
    EXPECT_EQ(host().callbacks().failedRemovals(), failedBefore);
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kBeforeSave), 0u);
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kAfterNew), 0u);
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kAfterOpen), 0u);
    EXPECT_TRUE(hostsim::Tools::instance().names().empty());
    EXPECT_EQ(hostsim::Tools::instance().current(), nullptr);
    // No left-over warning, no error.
    EXPECT_EQ(outputText(), "lensPeek: The camera \"cam1\" has been reseted :)\n"
                            "suite clean-up 1\n");
    EXPECT_FALSE(run("lensPeekToolContext"));
    EXPECT_FALSE(run("mouse -press 1 1"));

    // Loaded again, it starts afresh.
    loadPlugin("lensPeek");
    EXPECT_EQ(eval("lensPeekToolContext").asString(), "lensPeekToolContext1");
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kBeforeSave), 1u);
}

// The suite's clean-up, run by the plug-in's uninitializePlugin, unloads the plug-in again or
// quits the host: the unload under way carries on and the host goes on.
TEST_F(LensPeekTest, CleanUpProcedureThatUnloadsOrQuitsLeavesTheHostRunning) {
    for (const char* action : {"unloadPlugin lensPeek;", "quit;"}) {
        SCOPED_TRACE(action);
        if (!host().isPluginLoaded("lensPeek")) {
            host().reset();
            loadPlugin("lensPeek");
            eval("lensPeekToolContext");
        }
        ASSERT_OK(run(std::string("global proc KX_lensPeek_Delete() { ") + action + " }"));
        clearOutput();
        unloadPlugin("lensPeek");
        EXPECT_FALSE(host().isPluginLoaded("lensPeek"));
        EXPECT_TRUE(hostsim::Tools::instance().names().empty());
        EXPECT_TRUE(errors().empty()) << outputText();
        EXPECT_FALSE(run("lensPeekToolContext"));
        EXPECT_OK(run("print \"still running\\n\";"));
    }
    EXPECT_TRUE(host().hasExited());
}

using LensPeekEntryTest = HostFixture;

bool hasErrorStartingWith(const std::vector<std::string>& errors, const std::string& text) {
    for (const auto& e : errors)
        if (e.rfind(text, 0) == 0)
            return true;
    return false;
}

TEST_F(LensPeekEntryTest, RegistrationFailuresShowTheSuitesMessages) {
    // Another command holds the name: the load fails with the plug-in's own message.
    auto& commands = host().commands();
    hostsim::CommandEntry holder;
    holder.name = "lensPeekToolContext";
    holder.run = [](std::vector<hostsim::ArgItem>, hostsim::Value&) { return MStatus(); };
    ASSERT_OK(commands.add(holder));
    EXPECT_FALSE(host().loadPlugin("lensPeek"));
    ASSERT_OK(commands.remove("lensPeekToolContext"));
    EXPECT_TRUE(
        hasErrorStartingWith(errors(), "[Kestrix] Error on registering lensPeek Tool :(: ("))
        << outputText();
    EXPECT_FALSE(host().isPluginLoaded("lensPeek"));

    // The command gone before the unload: the unload says so and still removes the callbacks.
    loadPlugin("lensPeek");
    eval("lensPeekToolContext");
    ASSERT_OK(run("global proc KX_lensPeek_Delete() {}"));
    ASSERT_OK(commands.remove("lensPeekToolContext"));
    std::size_t failedBefore = host().callbacks().failedRemovals();
    clearOutput();
    EXPECT_FALSE(host().unloadPlugin("lensPeek"));
    EXPECT_TRUE(
        hasErrorStartingWith(errors(), "[Kestrix] Error on deregistering lensPeek Tool :(: ("))
        << outputText();
    EXPECT_FALSE(host().isPluginLoaded("lensPeek"));
    EXPECT_EQ(host().callbacks().size(), 0u);
    EXPECT_EQ(host().callbacks().failedRemovals(), failedBefore);
}

TEST_F(LensPeekTest, ViewCommandsCheckTheirArguments) {
    EXPECT_FALSE(run("view -camera noCamera"));
    EXPECT_FALSE(run("view -size 0 10"));
    EXPECT_FALSE(run("mouse -press 1 1 -button fourth"));
    EXPECT_FALSE(run("mouse -press 1 1 -drag 2 2"));
    EXPECT_FALSE(run("mouse -press 40000 1"));
    EXPECT_FALSE(run("toolKey"));
    EXPECT_FALSE(run("setToolTo noContext"));
    EXPECT_EQ(eval("camera -name cam1").asStringArray(),
              (std::vector<std::string>{"cam2", "cam2Shape"})); // cam1 is taken
    EXPECT_EQ(eval("view -q -camera").asString(), "cam1Shape");
    EXPECT_EQ(eval("view -q -size").asIntArray(), (std::vector<int>{1000, 500}));
}

TEST(LensPeekRunner, ScriptZoomsSavesAndReportsTheReset) {
    fs::path work = fs::temp_directory_path() / ("lenspeek-runner-" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::string script = "loadPlugin lensPeek;\n"
                         "camera -name cam1;\n"
                         "view -camera cam1 -size 1000 500;\n"
                         "setToolTo `lensPeekToolContext`;\n"
                         "mouse -press 500 250 -button left;\n"
                         "mouse -drag 800 250 -button left;\n"
                         "mouse -release 800 250 -button left;\n"
                         "print (\"zoomed to \" + `getAttr cam1Shape.postScale` + \"\\n\");\n"
                         "sysFile -md \"" +
                         (work / "scenes").generic_string() +
                         "\";\n"
                         "file -rename \"" +
                         (work / "scenes" / "shot.ma").generic_string() +
                         "\";\n"
                         "file -save;\n"
                         "print (\"after save \" + `getAttr cam1Shape.postScale` + \"\\n\");\n";
    { std::ofstream(work / "zoom.mel") << script; }
    std::string out = runHostsim({"--plugin-path", PLUGIN_DIR, "--workspace", work.generic_string(),
                                  (work / "zoom.mel").generic_string()})
                          .out;
    fs::remove_all(work);
    EXPECT_NE(out.find("zoomed to 1.6\n"
                       "lensPeek: The camera \"cam1\" has been reseted :)\n"
                       "after save 1\n"),
              std::string::npos)
        << out;
}

} // namespace
