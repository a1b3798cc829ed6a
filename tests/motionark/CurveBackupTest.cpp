// The curve backup road driven through the host: key edits become ".anic" files in the current
// rescue point folder at the next idle moment.
#include "BackupFixture.h"

#include <MAngle.h>
#include <MSceneMessage.h>
#include <hostsim/anim/AnimCurve.h>
#include <hostsim/core/ThreadPool.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using CurveBackupTest = BackupFixture;

TEST_F(CurveBackupTest, KeyEditsBecomeOneAnicFileWithExactBytes) {
    load();
    ASSERT_OK(run("createNode transform -n pCube1; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 2 -bd true pCube1.tx; setKeyframe -t 10 -v -0.5 pCube1.tx;"
                  "keyTangent -e -t 10 -ia 45 -iw 2 -ott spline pCube1.tx;"
                  "setInfinity -poi cycle pCube1.tx;"));
    fs::path dir = pointDir();
    EXPECT_FALSE(fs::exists(dir)); // nothing is written before the host is idle
    runIdle();
    EXPECT_EQ(readFile(dir / "pCube1_translateX.anic"),
              readFile(fs::path(TEST_SOURCE_DIR) / "motionark/fixtures/pCube1_translateX.anic"));
    EXPECT_TRUE(errors().empty()) << outputText();
    EXPECT_FALSE(host().hasIdleWork()); // the idle handler removed itself
}

// With no root at load, the root set later (before or after backup goes on) gives the scene
// folder and point that load would have: files land in a point folder the browser lists.
TEST_F(CurveBackupTest, RootSetAfterLoadGivesAPointFolderTheBrowserLists) {
    for (const char* order : {"motionArk -e -rootDirectory $r; motionArk -e -enable true;",
                              "motionArk -e -enable true; motionArk -e -rootDirectory $r;"}) {
        SCOPED_TRACE(order);
        host().reset();
        fs::remove_all(root);
        host().setCurrentFile(scene);
        ASSERT_OK(run("global proc string getMotionArkUsrDirForWindows() { return \"\"; }"));
        testing::internal::CaptureStderr();
        load();
        testing::internal::GetCapturedStderr();
        ASSERT_OK(run("string $r = " + quote(root) + "; " + order));
        EXPECT_EQ(pointDir().generic_string(), sceneDir() + "/00001/");
        ASSERT_OK(run("createNode transform -n a; setKeyframe -t 1 -v 1 a.tx;"));
        runIdle();
        EXPECT_TRUE(fs::exists(fs::path(sceneDir()) / "00001" / "a_translateX.anic"));
        ASSERT_OK(run("useRescue -Directory " + quote(root) + "; useRescue -initialize \"\" 0;"));
        EXPECT_EQ(eval("useRescue -q -allRescuePointsNumber").asInt(), 1);
        EXPECT_TRUE(errors().empty()) << outputText();
    }
}

// A scene folder that cannot be listed is not one without points: opening the scene keeps the
// point in use, and the earliest point is not written over.
TEST_F(CurveBackupTest, SceneFolderThatCannotBeListedStartsNoPointAgain) {
    load();
    ASSERT_OK(run("motionArk -e -enable true; file -save;"
                  "createNode transform -n a; setKeyframe -t 1 -v 1 a.tx;"));
    runIdle();
    const fs::path first = fs::path(sceneDir()) / "00001" / "a_translateX.anic";
    const std::string firstText = readFile(first);
    ASSERT_OK(run("file -save; file -save;"));
    ASSERT_EQ(pointDir().generic_string(), sceneDir() + "/00003/");
    // The scene folder cannot be listed (a link to itself stands in its place).
    fs::rename(sceneDir(), tempDir() / "aside");
    fs::create_directory_symlink(sceneDir(), sceneDir());
    testing::internal::CaptureStderr();
    ASSERT_OK(run("file -open -f " + quote(scene) + ";"));
    ASSERT_OK(run("createNode transform -n a; setKeyframe -t 1 -v 7 a.tx;"));
    runIdle();
    testing::internal::GetCapturedStderr();
    std::vector<std::string> shown = errors();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].rfind("[MotionArk] Error on listing the rescue points, no new point is "
                             "taken: " +
                                 sceneDir() + "/ (",
                             0),
              0u)
        << shown[0];
    fs::remove(sceneDir());
    fs::rename(tempDir() / "aside", sceneDir());
    EXPECT_EQ(readFile(first), firstText);
    EXPECT_EQ(pointDir().generic_string(), sceneDir() + "/00003/");
}

// A rewritten backup keeps the mode the user gave it; a file that could not be written is said
// to keep its earlier copy only when there was one.
TEST_F(CurveBackupTest, RewrittenBackupKeepsItsModeAndFailuresTellWhatIsKept) {
    load();
    ASSERT_OK(
        run("motionArk -e -enable true; createNode transform -n a; setKeyframe -t 1 -v 1 a.tx;"));
    runIdle();
    const fs::path file = pointDir() / "a_translateX.anic";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_OK(run("setKeyframe -t 2 -v 1 a.tx;"));
    runIdle();
    EXPECT_EQ(keyLines(readFile(file)).size(), 2u);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A new file whose name the system refuses: nothing earlier is kept.
    const std::string longName(300, 'n');
    ASSERT_OK(run("createNode transform -n " + longName + "; setKeyframe -t 1 -v 1 " + longName +
                  ".tx;"));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    runIdle();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "[MotionArk] Error on writing backup file: " +
                            (pointDir() / (longName + "_translateX.anic")).generic_string() +
                            ",File: .\\motionArk Line:294"});
}

// The plug-in builds its folder and listing commands with quoted paths: a root whose name
// holds the language's own quote, escape, variable and command characters still takes the files.
TEST_F(CurveBackupTest, AwkwardRootNamesReachTheFileCommandsIntact) {
    root = (tempDir() / "back \"up\" $x; `y` \\{z}").generic_string() + "/";
    ASSERT_OK(
        run("global proc string getMotionArkUsrDirForWindows() { return " + quote(root) + "; }"));
    load();
    ASSERT_OK(run("createNode transform -n pCube1; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 2 pCube1.tx;"));
    fs::path dir = pointDir();
    EXPECT_EQ(dir.parent_path().parent_path().generic_string(), sceneDir());
    runIdle();
    EXPECT_TRUE(fs::is_regular_file(dir / "pCube1_translateX.anic")) << outputText();
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(CurveBackupTest, DeletedCurveBetweenTwoOthersIsMarked) {
    load();
    ASSERT_OK(run("createNode transform -n \"ns:a\"; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 1 ns:a.tx; setKeyframe -t 1 -v 1 ns:a.ty;"
                  "setKeyframe -t 1 -v 1 ns:a.tz; delete ns:a_translateY;"));
    runIdle();
    fs::path dir = pointDir();
    EXPECT_EQ(headerLine(readFile(dir / "ns@a_translateX.anic")),
              "anim translateX translateX ns:a 0 0 0;");
    EXPECT_EQ(readFile(dir / "ns@a_translateY.anic"), "DELETED\r\n");
    EXPECT_EQ(headerLine(readFile(dir / "ns@a_translateZ.anic")),
              "anim translateZ translateZ ns:a 0 0 0;");
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(CurveBackupTest, PairBlendInputsNameThePlainTransformTheyDrive) {
    struct Case {
        const char* objectType;
        const char* input;
        const char* output;
        const char* channel;
        const char* expected;
    } cases[] = {
        {"transform", "inTranslateX1", "otx", "tx", "anim translateX translateX obj 0 0 0;"},
        {"joint", "inTranslateX1", "otx", "tx", "anim translateX translateX pairBlend1 0 0 0;"},
        {"transform", "inRotateZ1", "orz", "rz", "anim rotateZ rotateZ obj 0 0 0;"},
    };
    load();
    ASSERT_OK(run("motionArk -e -enable true;"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.objectType) + " " + c.input);
        ASSERT_OK(run(std::string("createNode ") + c.objectType +
                      " -n obj; createNode pairBlend -n pairBlend1; connectAttr pairBlend1." +
                      c.output + " obj." + c.channel + "; setKeyframe -t 1 -v 1 pairBlend1." +
                      c.input + ";"));
        runIdle();
        EXPECT_EQ(
            headerLine(readFile(pointDir() / (std::string("pairBlend1_") + c.input + ".anic"))),
            c.expected);
        ASSERT_OK(run(std::string("delete obj pairBlend1 pairBlend1_") + c.input + ";"));
    }
    EXPECT_TRUE(errors().empty()) << outputText();
}

// A name too long to sit inside the text object itself lives on the heap: the header still
// names the object after the reader has handed it over.
TEST_F(CurveBackupTest, LongNamespacedObjectNamesReachTheHeader) {
    load();
    const std::string node = "characterRig:pelvisControlWithAVeryLongName";
    ASSERT_OK(run("createNode transform -n \"" + node +
                  "\"; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 1 " +
                  node + ".tx;"));
    fs::path dir = pointDir();
    runIdle();
    EXPECT_EQ(
        headerLine(readFile(dir / "characterRig@pelvisControlWithAVeryLongName_translateX.anic")),
        "anim translateX translateX " + node + " 0 0 0;");
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(CurveBackupTest, KeyValuesAreWrittenInTheUserUnits) {
    load();
    ASSERT_OK(
        run("createNode transform -n a; motionArk -e -enable true; currentUnit -angle rad;"
            "setKeyframe -t 1 -v 0.5 a.rx; currentUnit -linear mm; setKeyframe -t 1 -v 3 a.tx;"));
    // The unit in use when the capture runs counts, not the one the key was made in.
    ASSERT_OK(run("currentUnit -angle deg;"));
    runIdle();
    auto rx = tokens(keyLines(readFile(pointDir() / "a_rotateX.anic")).at(0));
    EXPECT_NEAR(std::stod(rx.at(1)), 0.5 * 180 / std::numbers::pi, 1e-12);
    EXPECT_EQ(tokens(keyLines(readFile(pointDir() / "a_translateX.anic")).at(0)).at(1), "3");
    ASSERT_OK(run("currentUnit -angle rad -linear cm; setKeyframe -t 2 -v 0.5 a.rx;"
                  "setKeyframe -t 2 -v 7 a.tx;"));
    runIdle();
    EXPECT_EQ(tokens(keyLines(readFile(pointDir() / "a_rotateX.anic")).at(1)).at(1), "0.5");
    auto tx = keyLines(readFile(pointDir() / "a_translateX.anic"));
    EXPECT_EQ(tokens(tx.at(0)).at(1), "0.3");
    EXPECT_EQ(tokens(tx.at(1)).at(1), "7");
}

TEST_F(CurveBackupTest, TinyValuesAreWrittenAsZero) {
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {{"1e-10", "0"},
                 {"-1e-10", "0"},
                 {"1.0000001e-10", "1.0000001e-10"},
                 {"-0.0", "0"},
                 {"2.5", "2.5"}};
    load();
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"));
    int frame = 1;
    for (const auto& c : cases)
        ASSERT_OK(run("setKeyframe -t " + std::to_string(frame++) + " -v " + c.value + " a.sx;"));
    runIdle();
    auto lines = keyLines(readFile(pointDir() / "a_scaleX.anic"));
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(tokens(lines[i]).at(1), cases[i].text) << cases[i].value;
}

TEST_F(CurveBackupTest, FixedTangentsAddAngleAndWeightFields) {
    load();
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 0 a.tx; setKeyframe -t 2 -v 0 a.tx;"
                  "keyTangent -e -t 1 -ia 30 -iw 1.5 -ott spline a.tx;"
                  "keyTangent -e -t 2 -ia 30 -iw 1.5 -oa -60 -ow 3 a.tx;"));
    runIdle();
    auto lines = keyLines(readFile(pointDir() / "a_translateX.anic"));
    ASSERT_EQ(lines.size(), 2u);
    auto nine = tokens(lines[0]);
    ASSERT_EQ(nine.size(), 10u); // nine fields and ";"
    EXPECT_EQ(nine[2], "fixed");
    EXPECT_EQ(nine[3], "spline");
    EXPECT_NEAR(std::stod(nine[7]), 30, 1e-12);
    EXPECT_EQ(nine[8], "1.5");
    auto eleven = tokens(lines[1]);
    ASSERT_EQ(eleven.size(), 12u);
    EXPECT_NEAR(std::stod(eleven[9]), -60, 1e-12);
    EXPECT_EQ(eleven[10], "3");
    EXPECT_EQ(eleven[11], ";");
    EXPECT_EQ(lines[1].back(), ';');
    EXPECT_EQ(lines[1].substr(lines[1].size() - 2), " ;");
}

TEST_F(CurveBackupTest, ReadFailuresSkipAKeyOrACurve) {
    load();
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 1 a.tx; setKeyframe -t 2 -v 2 a.tx; setKeyframe -t 3 -v 3 "
                  "a.tx; setKeyframe -t 1 -v 1 a.ty; setKeyframe -t 1 -v 1 a.tz;"));
    auto curve = [](const char* name) {
        return std::dynamic_pointer_cast<hostsim::AnimCurveNode>(
            hostsim::Scene::instance().find(name));
    };
    // A read late in the key's line: the fields read before it must not reach the file.
    curve("a_translateX")->failingReads = {"isBreakdown:1"};
    curve("a_translateY")->failingReads = {"postInfinityType"};
    testing::internal::CaptureStderr();
    runIdle();
    std::string stderrText = testing::internal::GetCapturedStderr();
    auto lines = keyLines(readFile(pointDir() / "a_translateX.anic"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(tokens(lines[0]).at(0), "1");
    EXPECT_EQ(tokens(lines[1]).at(0), "3");
    EXPECT_FALSE(fs::exists(pointDir() / "a_translateY.anic"));
    EXPECT_TRUE(fs::exists(pointDir() / "a_translateZ.anic"));
    const std::string keyError =
        "[MotionArk] Errror on animUtil::getKeyData get isBreakdown i,File: .\\animUtil Line:516";
    const std::string infinityError =
        "[MotionArk] Errror on get PostInfi,File: .\\animUtil Line:342";
    EXPECT_EQ(errors(), (std::vector<std::string>{keyError, infinityError}));
    EXPECT_EQ(stderrText, "\nError: " + keyError + "\nError: " + infinityError);
}

TEST_F(CurveBackupTest, EnableRegistersOnceAndDisableClearsEverything) {
    load();
    EXPECT_EQ(eval("motionArk -q -enable").asInt(), 0);
    std::size_t before = host().callbacks().size();
    ASSERT_OK(run("motionArk -e -enable true; motionArk -enable true;"));
    EXPECT_EQ(host().callbacks().size(), before + 7);
    EXPECT_EQ(hostsim::ThreadPoolState::initCount(), 1);
    EXPECT_EQ(eval("motionArk -q -thread -enable").asInt(), 1); // -enable answers first
    ASSERT_OK(run("createNode transform -n a; setKeyframe -t 1 -v 1 a.tx;"
                  "motionArk -e -enable false;"));
    // A curve queued before backup went off is written at once: no scene callback is left to
    // write it before the scene changes. No idle handler is left either.
    EXPECT_TRUE(fs::exists(pointDir() / "a_translateX.anic"));
    EXPECT_EQ(host().callbacks().size(), before);
    EXPECT_EQ(hostsim::ThreadPoolState::initCount(), 0); // the pool is given back
    EXPECT_EQ(eval("motionArk -q -enable").asInt(), 0);
    // Off: edits queue nothing.
    ASSERT_OK(run("setKeyframe -t 2 -v 1 a.tx;"));
    EXPECT_FALSE(host().hasIdleWork());
}

TEST_F(CurveBackupTest, FlagsAreHandledInOneFixedOrder) {
    load();
    // Edit: -constraintBackUp is applied before -constraintTempToggle, whatever the order given.
    std::size_t before = host().callbacks().size();
    ASSERT_OK(run("motionArk -constraintTempToggle false -constraintBackUp true -thread true;"));
    EXPECT_EQ(host().callbacks().size(), before + 4); // the constraint callbacks are there
    // Query: the first set flag in the order enable, constraintBackUp, constraintTempToggle,
    // rootDirectory, thread, newRescuePoint answers.
    struct Case {
        const char* flags;
        std::string result;
    } cases[] = {
        {"-thread -constraintBackUp", "0"},
        {"-thread -constraintTempToggle", "0"},
        {"-newRescuePoint -thread", "1"},
        {"-newRescuePoint -rootDirectory", root},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(std::string("motionArk -q ") + c.flags).asString(), c.result) << c.flags;
}

TEST_F(CurveBackupTest, FailedRegistrationOrRemovalKeepsTheSlotsAsTheyAre) {
    using hostsim::sceneTopic;
    load();
    std::size_t before = host().callbacks().size();
    // Slot 3 (after save) cannot be registered: slots 0 to 2 stay, backup stays on.
    host().callbacks().refuse(sceneTopic(MSceneMessage::kAfterSave));
    EXPECT_FALSE(run("motionArk -e -enable true;"));
    host().callbacks().refuse(sceneTopic(MSceneMessage::kAfterSave), false);
    EXPECT_EQ(host().callbacks().size(), before + 3);
    EXPECT_EQ(eval("motionArk -q -enable").asInt(), 1);
    ASSERT_OK(run("motionArk -e -enable true;")); // fills only the empty slots
    EXPECT_EQ(host().callbacks().size(), before + 7);

    // Slot 2 (after new) was removed behind the plug-in's back: removal stops there.
    auto afterNew = host().callbacks().idsFor(sceneTopic(MSceneMessage::kAfterNew));
    ASSERT_EQ(afterNew.size(), 1u);
    ASSERT_OK(host().callbacks().remove(afterNew[0]));
    int releases = hostsim::ThreadPoolState::releaseCalls();
    clearOutput();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run("motionArk -e -enable false;"));
    const std::string error =
        "[MotionArk] Error removing animCallBack!!,File: .\\motionArk Line:535";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: " + error);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().front(), error);
    EXPECT_EQ(host().callbacks().size(), before + 4); // slots 3 to 6 keep their callbacks
    EXPECT_EQ(hostsim::ThreadPoolState::releaseCalls(), releases); // the pool is kept
    EXPECT_EQ(eval("motionArk -q -enable").asInt(), 0);
}

TEST_F(CurveBackupTest, SceneEventsStartANewPointOrClearTheThreadFlag) {
    using M = MSceneMessage;
    struct Case {
        M::Message message;
        bool newPoint;
        bool clearsThread;
    } cases[] = {{M::kAfterOpen, true, false},  {M::kAfterNew, true, false},
                 {M::kAfterSave, true, false},  {M::kBeforeNew, false, true},
                 {M::kBeforeOpen, false, true}, {M::kMayaExiting, false, true}};
    load();
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"));
    for (const auto& c : cases) {
        SCOPED_TRACE(hostsim::sceneTopic(c.message));
        // A written file makes the current point exist, so that a new point has a new number.
        ASSERT_OK(run("motionArk -e -thread true; setKeyframe -t 1 -v 1 a.tx;"));
        runIdle();
        fs::path before = pointDir();
        ASSERT_TRUE(fs::exists(before / "a_translateX.anic"));
        host().callbacks().fire(hostsim::sceneTopic(c.message));
        EXPECT_EQ(pointDir() != before, c.newPoint) << pointDir();
        EXPECT_EQ(eval("motionArk -q -thread").asInt(), c.clearsThread ? 0 : 1);
    }
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(CurveBackupTest, ConstraintBackupOffReportsFailedRemovalsAndGoesOn) {
    load();
    std::size_t before = host().callbacks().size();
    ASSERT_OK(run("motionArk -e -constraintBackUp true;"));
    // The last node-added and the last scene callback of the constraint backup are removed
    // behind the plug-in's back, so that both removals fail at their last entry.
    auto nodeAdded = host().callbacks().idsFor("dg:nodeAdded");
    auto beforeNew = host().callbacks().idsFor(hostsim::sceneTopic(MSceneMessage::kBeforeNew));
    ASSERT_EQ(nodeAdded.size(), 2u);
    ASSERT_EQ(beforeNew.size(), 1u);
    ASSERT_OK(host().callbacks().remove(nodeAdded[1]));
    ASSERT_OK(host().callbacks().remove(beforeNew[0]));
    clearOutput();
    testing::internal::CaptureStderr();
    EXPECT_OK(run("motionArk -e -constraintBackUp false;"));
    const std::vector<std::string> expected = {
        "[MotionArk] Error removing constraint Rescue callback 0,File: .\\motionArk Line:595",
        "[MotionArk] Error removing constraint Rescue callback 2,File: .\\motionArk Line:597"};
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nError: " + expected[0] + "\nError: " + expected[1]);
    EXPECT_EQ(errors(), expected);
    EXPECT_EQ(host().callbacks().size(), before); // every other one was removed
    EXPECT_EQ(eval("motionArk -q -constraintBackUp").asInt(), 0);
}

TEST_F(CurveBackupTest, IdleTakesThePoolAgainOrReportsAndDropsTheCapture) {
    load();
    // "-thread false" gives the pool back; the idle handler takes it again to write.
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true -thread false;"
                  "setKeyframe -t 1 -v 1 a.tx;"));
    runIdle();
    EXPECT_TRUE(fs::exists(pointDir() / "a_translateX.anic"));
    EXPECT_TRUE(errors().empty()) << outputText();

    ASSERT_OK(run("motionArk -e -thread false; setKeyframe -t 1 -v 1 a.ty;"));
    hostsim::ThreadPoolState::setInitFails(true);
    testing::internal::CaptureStderr();
    runIdle();
    testing::internal::GetCapturedStderr();
    hostsim::ThreadPoolState::setInitFails(false);
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276"}));
    EXPECT_FALSE(fs::exists(pointDir() / "a_translateY.anic"));
    EXPECT_FALSE(host().hasIdleWork()); // the queue is cleared and the handler removed
}

TEST_F(CurveBackupTest, PointFolderThatCannotBeMadeIsShownOnce) {
    load();
    fs::create_directories(root);
    writeFile(sceneDir(), "a file where the scene folder goes");
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 1 a.tx; setKeyframe -t 1 -v 1 a.ty;"));
    testing::internal::CaptureStderr();
    runIdle();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors(), (std::vector<std::string>{"[MotionArk] Error on create folder for curve "
                                                  "backup.,File: .\\motionArk Line:292"}));
    EXPECT_EQ(readFile(sceneDir()), "a file where the scene folder goes");
    EXPECT_FALSE(host().hasIdleWork());
}

TEST_F(CurveBackupTest, BrowseFindsThePointsThisBuildWrote) {
    load();
    ASSERT_OK(
        run("createNode transform -n a; motionArk -e -enable true; setKeyframe -t 1 -v 1 a.tx;"));
    runIdle();
    fs::path point = pointDir().parent_path(); // without the final "/"
    ASSERT_TRUE(fs::exists(point / "a_translateX.anic"));
    ASSERT_OK(run("useRescue -addToResult " + quote(sceneDir())));
    EXPECT_EQ(eval("useRescue -q -allPoints").asStringArray(),
              std::vector<std::string>{(fs::path(sceneDir()) / point.filename()).generic_string()});
}

TEST_F(CurveBackupTest, TenEditsBeforeIdleWriteOneFileOnce) {
    load();
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"
                  "for ($i = 1; $i <= 10; $i++) setKeyframe -t $i -v $i a.tx;"));
    EXPECT_EQ(host().callbacks().idsFor(hostsim::eventTopic("idle")).size(), 1u);
    runIdle();
    fs::path dir = pointDir();
    EXPECT_EQ(keyLines(readFile(dir / "a_translateX.anic")).size(), 10u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove(dir / "a_translateX.anic");
    runIdle(); // nothing is left to write
    EXPECT_FALSE(fs::exists(dir / "a_translateX.anic"));
}

// A curve renamed between two edits is still one curve: it is captured and written once, under
// its new name (a name the system refuses shows how many files were tried).
TEST_F(CurveBackupTest, CurveRenamedBetweenEditsIsWrittenOnce) {
    load();
    const std::string longName(300, 'n');
    ASSERT_OK(run("createNode transform -n a; createNode transform -n b; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 1 a.tx; setKeyframe -t 1 -v 1 b.tx;"
                  "rename a_translateX " +
                  longName + "; setKeyframe -t 2 -v 2 a.tx; setKeyframe -t 2 -v 2 b.tx;"));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    runIdle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors(),
              std::vector<std::string>{"[MotionArk] Error on writing backup file: " +
                                       (pointDir() / (longName + ".anic")).generic_string() +
                                       ",File: .\\motionArk Line:294"});
    EXPECT_EQ(keyLines(readFile(pointDir() / "b_translateX.anic")).size(), 2u);
}

TEST_F(CurveBackupTest, OpenQueuesNothingAndStartsANewPoint) {
    ASSERT_OK(run("createNode transform -n a; setKeyframe -t 1 -v 1 a.tx; file -save;"));
    load();
    ASSERT_OK(run("motionArk -e -enable true; setKeyframe -t 2 -v 2 a.tx;"));
    runIdle();
    EXPECT_TRUE(fs::exists(sceneDir() + "/00001/a_translateX.anic"));
    ASSERT_OK(run("file -open " + quote(scene) + ";"));
    EXPECT_FALSE(host().hasIdleWork()); // the keys the file brought are not edits
    ASSERT_OK(run("setKeyframe -t 3 -v 3 a.tx;"));
    runIdle();
    EXPECT_EQ(keyLines(readFile(sceneDir() + "/00002/a_translateX.anic")).size(), 2u);
    EXPECT_EQ(keyLines(readFile(sceneDir() + "/00001/a_translateX.anic")).size(), 2u);
}

TEST_F(CurveBackupTest, RootDirectoryGetsOneSlashAndWarnsAboutTheOldRoot) {
    load();
    const std::string other = (tempDir() / "other").generic_string();
    struct Case {
        std::string argument, root;
    } cases[] = {{other, other + "/"}, {other + "/", other + "/"}, {"", other + "/"}};
    for (const auto& c : cases) {
        ASSERT_OK(run("motionArk -e -rootDirectory " + quote(c.argument)));
        EXPECT_EQ(eval("motionArk -q -rootDirectory").asString(), c.root) << c.argument;
    }
    fs::create_directories(other);
    clearOutput();
    ASSERT_OK(run("motionArk -e -rootDirectory \"/nonexistent-motionark-root\""));
    EXPECT_TRUE(warnings().empty()); // the old root has room
    ASSERT_OK(run("motionArk -e -rootDirectory " + quote(other)));
    EXPECT_EQ(warnings(), (std::vector<std::string>{"The freespace of the target disk partion "
                                                    "is less than 100MB. But I set it anyway."}));
    EXPECT_EQ(eval("motionArk -q -rootDirectory").asString(), other + "/");
}

TEST_F(CurveBackupTest, NewRescuePointQueryAndEdit) {
    host().setCurrentFile("D:/projects/shotA/scenes/shot010.ma");
    const std::string sceneFolder = root + "shot010{ma}D$%projects%shotA%scenes";
    fs::create_directories(sceneFolder + "/00004");
    load();
    EXPECT_EQ(eval("motionArk -q -newRescuePoint").asString(), sceneFolder + "/00004/");
    // The edit starts the next point, and the next backups go there.
    ASSERT_OK(run("motionArk -e -newRescuePoint"));
    EXPECT_EQ(eval("motionArk -q -newRescuePoint").asString(), sceneFolder + "/00005/");
}

TEST_F(CurveBackupTest, NewRescuePointFailsWithoutRoot) {
    ASSERT_OK(run("global proc string getMotionArkUsrDirForWindows() { return \"\"; }"));
    load();
    EXPECT_FALSE(run("motionArk -q -newRescuePoint"));
    EXPECT_FALSE(run("motionArk -e -newRescuePoint"));
}

// A driven-key curve is connected at its input as well as its output, and the host lists a
// node's connections in no promised order: the file names the keyed plug under either order.
TEST_F(CurveBackupTest, DrivenCurveIsReadUnderEitherConnectionOrder) {
    std::string written[2];
    for (bool reversed : {false, true}) {
        hostsim::Scene::instance().setConnectionOrderReversed(reversed);
        load();
        ASSERT_OK(run("file -new -f; createNode transform -n driver; createNode transform -n box;"
                      "createNode animCurveUL -n box_translateY;"
                      "connectAttr driver.tx box_translateY.input;"
                      "connectAttr box_translateY.output box.ty; motionArk -e -enable true;"
                      "setKeyframe -t 1 -v 2 box.ty; setKeyframe -t 5 -v 4 box.ty;"));
        runIdle();
        written[reversed] = readFile(pointDir() / "box_translateY.anic");
        EXPECT_TRUE(errors().empty()) << outputText();
        ASSERT_OK(run("motionArk -e -enable false;"));
    }
    hostsim::Scene::instance().setConnectionOrderReversed(false);
    EXPECT_EQ(headerLine(written[0]), "anim translateY translateY box 0 0 0;");
    EXPECT_EQ(written[1], written[0]);
}

} // namespace
