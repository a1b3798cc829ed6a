// Load and unload of the backup plug-in as the host does them.
#include "BackupFixture.h"

#include <MSceneMessage.h>
#include <MThreadPool.h>
#include <hostsim/base/Commands.h>
#include <hostsim/core/ThreadPool.h>

#include <algorithm>

namespace fs = std::filesystem;

using PluginLoadTest = HostFixture;

TEST_F(PluginLoadTest, MissingRootProcedureReportsLine781AndLoadGoesOn) {
    const std::string text = "[MotionArk] [Kestrix] [motionArk] Error on motionArk "
                             "constructor!!,File: .\\motionArk Line:781";
    testing::internal::CaptureStderr();
    loadPlugin("motionArk");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: " + text);
    auto errs = errors();
    EXPECT_NE(std::find(errs.begin(), errs.end(), text), errs.end()) << outputText();
    ASSERT_FALSE(infos().empty());
    EXPECT_EQ(infos().back().rfind("[Kestrix] [motionArk] ", 0), 0u);
    EXPECT_EQ(eval("useRescue -q -consNumber").asInt(), 0);
    EXPECT_EQ(eval("useRescue -q -Directory").asString(), ""); // the root stayed empty
}

TEST_F(PluginLoadTest, RootFromScriptProcedureIsCreatedAtLoad) {
    const std::string root = (tempDir() / "D" / "backup").generic_string() + "/";
    ASSERT_OK(
        run("global proc string getMotionArkUsrDirForWindows() { return " + quote(root) + "; }"));
    host().setCurrentFile("D:/projects/shotA/scenes/shot010.ma");
    loadPlugin("motionArk");
    EXPECT_TRUE(errors().empty()) << outputText();
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(fs::is_empty(root)); // scene and point folders wait for the first file
    EXPECT_EQ(eval("useRescue -q -Directory").asString(), root);
}

TEST_F(PluginLoadTest, UnloadDeregistersAndQueuesIconProcedure) {
    ASSERT_OK(
        run("global proc changeMinitoolBoxIcon_via_backupState() { print \"icon updated\\n\"; }"));
    loadPlugin("motionArk");
    ASSERT_OK(run("motionArk -e -thread true;"));
    clearOutput();
    unloadPlugin("motionArk");
    EXPECT_TRUE(errors().empty()) << outputText();       // nothing to remove, nothing reported
    EXPECT_EQ(hostsim::ThreadPoolState::initCount(), 0); // the pool taken is given back
    EXPECT_FALSE(run("useRescue -q -consNumber"));
    EXPECT_FALSE(run("motionArk -q -enable"));
    clearOutput();
    runIdle();
    EXPECT_EQ(outputText(), "icon updated\n");
}

TEST_F(PluginLoadTest, BackupCommandHasItsSyntax) {
    loadPlugin("motionArk");
    clearOutput();
    EXPECT_OK(run("motionArk -e -thread false -constraintTempToggle false"));
    EXPECT_EQ(outputText().find("Invalid flag"), std::string::npos) << outputText();
    EXPECT_FALSE(run("motionArk -nosuchflag"));
    EXPECT_NE(outputText().find("Invalid flag"), std::string::npos);
}

TEST_F(PluginLoadTest, FirstCommandThatFailsToRegisterOrDeregisterFailsTheLoadOrUnload) {
    const std::string registering = "[Kestrix] [motionArk] Error on registering Command:(";
    const std::string deregistering = "[Kestrix] [motionArk] Deregister Command error.";
    auto count = [this](const std::string& prefix) {
        auto errs = errors();
        return std::count_if(errs.begin(), errs.end(),
                             [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    };
    // Another command holds the first name: the second still registers, the load fails.
    auto& commands = host().commands();
    hostsim::CommandEntry holder;
    holder.name = "motionArk";
    holder.run = [](std::vector<hostsim::ArgItem>, hostsim::Value&) { return MStatus(); };
    ASSERT_OK(commands.add(holder));
    EXPECT_FALSE(host().loadPlugin("motionArk"));
    ASSERT_OK(commands.remove("motionArk"));
    EXPECT_EQ(count(registering), 1) << outputText();
    EXPECT_FALSE(host().isPluginLoaded("motionArk"));

    // The first command gone before the unload: the second is still deregistered, and the
    // unload reports the failure.
    clearOutput();
    loadPlugin("motionArk");
    ASSERT_OK(commands.remove("motionArk"));
    clearOutput();
    EXPECT_FALSE(host().unloadPlugin("motionArk"));
    EXPECT_EQ(count(deregistering), 1) << outputText();
    EXPECT_FALSE(host().isPluginLoaded("motionArk"));
    EXPECT_FALSE(run("useRescue -q -consNumber"));
}

using PluginUnloadTest = BackupFixture;

TEST_F(PluginUnloadTest, OnlyThePluginsOwnTakesOfTheSharedPoolAreGivenBack) {
    using hostsim::ThreadPoolState;
    ASSERT_OK(MThreadPool::init()); // another plug-in's hold on the pool
    load();
    ASSERT_OK(run("motionArk -e -enable true; motionArk -e -thread true;"));
    EXPECT_EQ(ThreadPoolState::initCount(), 3);
    ASSERT_OK(run("motionArk -e -enable false; motionArk -e -thread false;"
                  "motionArk -e -thread true; motionArk -e -thread false;"));
    EXPECT_EQ(ThreadPoolState::initCount(), 1);
    ASSERT_OK(run("motionArk -e -thread true; motionArk -e -enable true;"));
    unloadPlugin("motionArk");
    EXPECT_EQ(ThreadPoolState::initCount(), 1);
    EXPECT_EQ(ThreadPoolState::releaseCalls(), 5);
}

TEST_F(PluginUnloadTest, UnloadWithBackupOnRemovesEveryCallback) {
    load();
    EXPECT_EQ(host().callbacks().size(), 0u); // the load registers none
    ASSERT_OK(run("motionArk -e -enable true -constraintBackUp true;"
                  "createNode transform -n A; createNode transform -n obj;"
                  "pointConstraint A obj; setKeyframe -t 1 -v 2 obj.tx;"));
    // Seven backup callbacks, two node-added and two scene callbacks of the constraint backup,
    // three on the constraint, and both idle callbacks waiting.
    EXPECT_EQ(host().callbacks().size(), 16u);
    clearOutput();
    unloadPlugin("motionArk");
    EXPECT_EQ(host().callbacks().size(), 0u);
    EXPECT_TRUE(errors().empty()) << outputText();
    EXPECT_FALSE(run("useRescue -q -consNumber"));
}

TEST_F(PluginUnloadTest, FailedRemovalsAtUnloadAreReportedAndUnloadGoesOn) {
    load();
    ASSERT_OK(run("motionArk -e -enable true -constraintBackUp true;"));
    // One backup callback, the first node-added and the first scene callback of the constraint
    // backup are removed behind the plug-in's back: the callbacks after them are still removed.
    using hostsim::sceneTopic;
    auto exiting = host().callbacks().idsFor(sceneTopic(MSceneMessage::kMayaExiting));
    auto nodeAdded = host().callbacks().idsFor("dg:nodeAdded");
    auto beforeOpen = host().callbacks().idsFor(sceneTopic(MSceneMessage::kBeforeOpen));
    ASSERT_EQ(exiting.size(), 1u);
    ASSERT_EQ(nodeAdded.size(), 2u);
    ASSERT_EQ(beforeOpen.size(), 2u); // the backup's, then the constraint backup's
    for (MCallbackId id : {exiting[0], nodeAdded[0], beforeOpen[1]})
        ASSERT_OK(host().callbacks().remove(id));
    clearOutput();
    unloadPlugin("motionArk");
    const std::vector<std::string> prefixes = {
        "[Kestrix] [motionArk] Error remove motionArk Callback: ",
        "[Kestrix] [motionArk] Error removeConstraintRescueCallback 0: ",
        "[Kestrix] [motionArk] Error removeConstraintRescueCallback 2: "};
    auto errs = errors();
    ASSERT_EQ(errs.size(), prefixes.size()) << outputText();
    for (std::size_t i = 0; i < errs.size(); ++i)
        EXPECT_EQ(errs[i].rfind(prefixes[i], 0), 0u) << errs[i];
    EXPECT_TRUE(warnings().empty()) << outputText(); // the plug-in left nothing registered
    EXPECT_EQ(host().callbacks().size(), 0u);
    EXPECT_FALSE(run("motionArk -q -enable"));
}

// The root procedure, run by the plug-in's initializePlugin, unloads the plug-in or quits the
// host: that happens once the load has returned, and the host goes on.
TEST_F(PluginLoadTest, RootProcedureThatUnloadsOrQuitsActsAfterTheLoad) {
    const std::string root = (tempDir() / "backup").generic_string() + "/";
    for (const char* action : {"unloadPlugin motionArk;", "quit;"}) {
        SCOPED_TRACE(action);
        host().reset();
        ASSERT_OK(run(std::string("global proc string getMotionArkUsrDirForWindows() { ") + action +
                      " return " + quote(root) + "; }"));
        loadPlugin("motionArk");
        EXPECT_FALSE(host().isPluginLoaded("motionArk"));
        EXPECT_FALSE(eval("exists useRescue").truthy());
        EXPECT_TRUE(errors().empty()) << outputText();
        EXPECT_OK(run("print \"still running\\n\";"));
    }
}
