// Reset before save: the scene callbacks of each context, the reset and its information lines,
// the list clearing after new and open, and the context command's flags.
#include "LensPeekFixture.h"

#include <MSceneMessage.h>
#include <MToolsInfo.h>

namespace {

const char* const kCam1Reset = "lensPeek: The camera \"cam1\" has been reseted :)";
const char* const kCam2Reset = "lensPeek: The camera \"cam2\" has been reseted :)";

TEST_F(LensPeekTest, SaveResetsTheCamerasOfEveryContextWithOneLineEach) {
    std::string other = eval("lensPeekToolContext").asString();
    ASSERT_OK(run("camera -name cam2; camera -name cam3"));
    gesture("left", 400, 250, 700, 250);
    gesture("middle", 400, 250, 700, 250); // cam1 again: listed once
    ASSERT_OK(run("setToolTo " + other + "; view -camera cam2"));
    gesture("left", 100, 400, 200, 350, "-ctrl");
    ASSERT_OK(run("setAttr cam3Shape.postScale 5"));
    clearOutput();

    saveAs("reset.ma");
    EXPECT_EQ(infos(), (std::vector<std::string>{kCam1Reset, kCam2Reset}));
    for (const char* cam : {"cam1Shape", "cam2Shape"}) {
        EXPECT_EQ(attr(std::string(cam) + ".postScale"), 1.0);
        EXPECT_EQ(attr(std::string(cam) + ".filmTranslateH"), 0.0);
        EXPECT_EQ(attr(std::string(cam) + ".filmTranslateV"), 0.0);
    }
    EXPECT_EQ(attr("cam3Shape.postScale"), 5.0); // not changed by the tool
    std::string saved = readFile(tempDir() / "scenes" / "reset.ma");
    EXPECT_NE(saved.find("setAttr \"|cam2|cam2Shape.postScale\" 1;"), std::string::npos) << saved;
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + other).asString(), "");

    clearOutput();
    saveAs("again.ma"); // empty lists: nothing to show
    EXPECT_TRUE(infos().empty());
}

TEST_F(LensPeekTest, ResetOffKeepsTheCamerasAtSave) {
    ASSERT_OK(run("lensPeekToolContext -e -re false " + tool));
    EXPECT_EQ(eval("lensPeekToolContext -q -re " + tool).asInt(), 0);
    gesture("left", 400, 250, 700, 250);
    clearOutput();
    saveAs("kept.ma");
    EXPECT_TRUE(infos().empty());
    EXPECT_NEAR(attr("cam1Shape.postScale"), 1.6, 1e-12);
    // Switched on again, the next save resets it.
    ASSERT_OK(run("lensPeekToolContext -e -re true " + tool));
    saveAs("kept.ma");
    EXPECT_EQ(infos(), std::vector<std::string>{kCam1Reset});
}

TEST_F(LensPeekTest, DeletedCameraIsSkippedAtSave) {
    ASSERT_OK(run("camera -name cam2"));
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("view -camera cam2"));
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("delete cam1"));
    clearOutput();
    saveAs("deleted.ma");
    EXPECT_EQ(infos(), std::vector<std::string>{kCam2Reset});
    EXPECT_TRUE(errors().empty()) << outputText();
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");
}

TEST_F(LensPeekTest, NewAndOpenEmptyTheListsOfContextsWithResetOn) {
    std::string off = eval("lensPeekToolContext -re false").asString();
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("setToolTo " + off));
    gesture("left", 400, 250, 600, 250);
    saveAs("scene.ma");                  // resets the first context's camera only
    gesture("left", 400, 250, 700, 250); // listed again by the second context
    ASSERT_OK(run("setToolTo " + tool));
    gesture("left", 400, 250, 700, 250);
    clearOutput();

    ASSERT_OK(run("file -f -new"));
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");
    EXPECT_TRUE(infos().empty()); // emptied, not reset
    // The other context keeps its entry; the camera went with the old scene and has no name.
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + off).asString(), " ");

    ASSERT_OK(run("file -f -open " + quote(tempDir() / "scenes" / "scene.ma")));
    ASSERT_OK(run("view -camera cam1 -size 1000 500"));
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("file -f -open " + quote(tempDir() / "scenes" / "scene.ma")));
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");
}

// A context deleted while the plug-in stays loaded takes its scene callbacks with it: later
// scene events do not reach it, and the unload does not remove its callbacks again.
TEST_F(LensPeekTest, DeletedContextLeavesNoCallbackBehind) {
    std::string listing = eval("lensPeekToolContext").asString();
    std::string off = eval("lensPeekToolContext -re false").asString();
    ASSERT_OK(run("setToolTo " + listing));
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("deleteUI -toolContext " + listing + "; deleteUI -toolContext " + off));
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kBeforeSave), 1u); // the fixture's context
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kAfterNew), 1u);
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kAfterOpen), 1u);
    EXPECT_FALSE(run("lensPeekToolContext -q -re " + listing));

    clearOutput();
    saveAs("deleted.ma");
    EXPECT_NEAR(attr("cam1Shape.postScale"), 1.6, 1e-12); // no reset at the save
    ASSERT_OK(
        run("file -f -open " + quote(tempDir() / "scenes" / "deleted.ma") + "; file -f -new"));
    EXPECT_TRUE(infos().empty()) << outputText();
    std::size_t failedBefore = host().callbacks().failedRemovals();
    ASSERT_OK(run("global proc KX_lensPeek_Delete() {}"));
    unloadPlugin("lensPeek");
    EXPECT_EQ(host().callbacks().failedRemovals(), failedBefore);
}

TEST_F(LensPeekTest, CameraFlagQueriesAndEmptiesTheList) {
    EXPECT_EQ(eval("lensPeekToolContext -q -camera " + tool).asString(), "");
    ASSERT_OK(run("camera -name cam2"));
    gesture("left", 400, 250, 700, 250);
    ASSERT_OK(run("view -camera cam2"));
    gesture("left", 400, 250, 700, 250);
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "cam1Shape cam2Shape ");
    ASSERT_OK(run("lensPeekToolContext -e -cam \"anything\" " + tool));
    EXPECT_EQ(eval("lensPeekToolContext -q -cam " + tool).asString(), "");
    EXPECT_NEAR(attr("cam1Shape.postScale"), 1.6, 1e-12); // emptied, not reset
}

TEST_F(LensPeekTest, ResetFlagRegistersAndRemovesTheThreeCallbacks) {
    auto counts = [&] {
        return std::vector<std::size_t>{sceneCallbacks(MSceneMessage::kBeforeSave),
                                        sceneCallbacks(MSceneMessage::kAfterNew),
                                        sceneCallbacks(MSceneMessage::kAfterOpen)};
    };
    EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 1, 1}));
    // Each change of the setting marks the tool settings as changed.
    MToolsInfo::resetDirtyFlag();
    ASSERT_OK(run("lensPeekToolContext -e -re true " + tool)); // registered already
    EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_TRUE(MToolsInfo::isDirty());
    ASSERT_OK(run("lensPeekToolContext -e -re false " + tool));
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 0}));
    ASSERT_OK(run("lensPeekToolContext -e -re false " + tool)); // nothing left to remove
    ASSERT_OK(run("lensPeekToolContext -e -re true " + tool));
    EXPECT_EQ(counts(), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_TRUE(errors().empty()) << outputText();
    // The host takes the mark only from the current tool.
    std::string other = eval("lensPeekToolContext").asString();
    MToolsInfo::resetDirtyFlag();
    ASSERT_OK(run("lensPeekToolContext -e -re false " + other));
    EXPECT_FALSE(MToolsInfo::isDirty());
}

TEST_F(LensPeekTest, EditWithResetAndSnapHandlesResetOnly) {
    ASSERT_OK(run("lensPeekToolContext -e -sp false -re false " + tool));
    EXPECT_EQ(eval("lensPeekToolContext -q -re " + tool).asInt(), 0);
    EXPECT_EQ(eval("lensPeekToolContext -q -sp " + tool).asInt(), 1);
}

TEST_F(LensPeekTest, BadFlagArgumentLeavesTheSettingAndFails) {
    EXPECT_FALSE(run("lensPeekToolContext -e -re maybe " + tool));
    EXPECT_FALSE(errors().empty());
    EXPECT_EQ(eval("lensPeekToolContext -q -re " + tool).asInt(), 1);
    EXPECT_FALSE(run("lensPeekToolContext -e -sp " + tool)); // the value is missing
    EXPECT_EQ(eval("lensPeekToolContext -q -sp " + tool).asInt(), 1);
}

// A context whose before-save callback could not be registered.
TEST_F(LensPeekTest, FailedRegistrationIsReportedAndSwitchingOffRemovesNothing) {
    host().callbacks().refuse(hostsim::sceneTopic(MSceneMessage::kBeforeSave));
    ::testing::internal::CaptureStdout();
    std::string ctx = eval("lensPeekToolContext").asString();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "AddCallback (Before Save) failed\n");
    EXPECT_TRUE(errors().empty()) << outputText(); // the last registration succeeded
    host().callbacks().refuse(hostsim::sceneTopic(MSceneMessage::kBeforeSave), false);

    std::size_t afterNew = sceneCallbacks(MSceneMessage::kAfterNew);
    ASSERT_OK(run("lensPeekToolContext -e -re false " + ctx));
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kAfterNew), afterNew);
    EXPECT_EQ(sceneCallbacks(MSceneMessage::kBeforeSave), 1u); // the fixture's context
}

// Only a failure of the last registration (after open) shows the error.
TEST_F(LensPeekTest, FailedLastRegistrationShowsAnError) {
    struct Case {
        MSceneMessage::Message message;
        const char* out;
        bool error;
    };
    const Case cases[] = {{MSceneMessage::kAfterNew, "AddCallback (After New) failed\n", false},
                          {MSceneMessage::kAfterOpen, "AddCallback (After Open) failed\n", true}};
    for (const Case& c : cases) {
        host().callbacks().refuse(hostsim::sceneTopic(c.message));
        clearOutput();
        ::testing::internal::CaptureStdout();
        std::string ctx = eval("lensPeekToolContext").asString();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(errors(), c.error
                                ? std::vector<std::string>{"Error turnning on the reset action :("}
                                : std::vector<std::string>{});
        EXPECT_EQ(eval("lensPeekToolContext -q -re " + ctx).asInt(), 1);
        host().callbacks().refuse(hostsim::sceneTopic(c.message), false);
    }
}

} // namespace
