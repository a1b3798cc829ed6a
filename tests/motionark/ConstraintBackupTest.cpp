// The constraint backup driven through the host: created, changed and renamed constraints
// become ".cons" files at the next idle moment; removed ones and old names are marked at once.
#include "BackupFixture.h"

#include <MSceneMessage.h>
#include <MString.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/core/ThreadPool.h>
#include <hostsim/dg/Scene.h>

namespace fs = std::filesystem;

namespace {

class ConstraintBackupTest : public BackupFixture {
  protected:
    void SetUp() override {
        BackupFixture::SetUp();
        load();
        ASSERT_OK(run("motionArk -e -enable true -constraintBackUp true;"
                      "createNode transform -n A; setAttr A.tx 1;"
                      "createNode transform -n B; setAttr B.ty 2;"
                      "createNode transform -n obj; setAttr obj.tx 5; setAttr obj.rz 0.5;"));
    }
    static std::vector<std::string> lines(const std::string& stored) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = stored.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            out.push_back(stored.substr(start, end - start));
        EXPECT_EQ(start, stored.size()) << "every line ends with CR LF";
        return out;
    }
};

TEST_F(ConstraintBackupTest, ParentConstraintWithTwoTargetsIsStoredByteForByte) {
    // Twelve offsets: per target translate X, Y, Z then rotate X, Y, Z in degrees.
    ASSERT_OK(run("setAttr A.rx 0.25; parentConstraint -mo -w 0.5 A B obj;"));
    runIdle();
    EXPECT_EQ(
        readFile(pointDir() / "obj_parentConstraint1.cons"),
        readFile(fs::path(TEST_SOURCE_DIR) / "motionark/fixtures/obj_parentConstraint1.cons"));
    EXPECT_TRUE(errors().empty()) << outputText();
    EXPECT_FALSE(host().hasIdleWork());
}

TEST_F(ConstraintBackupTest, KeyedChannelsGoThroughAPairBlend) {
    ASSERT_OK(run("setKeyframe -t 1 -v 5 obj.tx; pointConstraint -w 0.5 A obj;"
                  "setAttr pairBlend1.weight 0.25;"));
    runIdle();
    EXPECT_EQ(lines(readFile(pointDir() / "obj_pointConstraint1.cons")),
              (std::vector<std::string>{"pointConstraint", "A ", "obj", "tx ty tz ", "0.5 ",
                                        "1 0.25 pairBlend1 NULL", "0", "0 0 0 ", "NULL", ""}));
    // The curve now drives the pair blend, and its backup still names the object.
    ASSERT_OK(run("setKeyframe -t 2 -v 6 obj.tx;"));
    runIdle();
    std::string anic = readFile(pointDir() / "obj_translateX.anic");
    EXPECT_NE(anic.find("anim translateX translateX obj 0 0 0;"), std::string::npos) << anic;
}

TEST_F(ConstraintBackupTest, RenameMarksTheOldNameAtOnceAndWritesTheNewAtIdle) {
    ASSERT_OK(run("orientConstraint A obj;"));
    runIdle();
    fs::path dir = pointDir();
    ASSERT_TRUE(fs::exists(dir / "obj_orientConstraint1.cons"));
    ASSERT_OK(run("rename obj_orientConstraint1 \"ns:aim\";"));
    EXPECT_EQ(readFile(dir / "obj_orientConstraint1.cons"), "DELETED\r\n");
    EXPECT_FALSE(fs::exists(dir / "ns@aim.cons"));
    runIdle();
    EXPECT_EQ(lines(readFile(dir / "ns@aim.cons")).at(0), "orientConstraint");
    // Removal marks the file at once.
    ASSERT_OK(run("delete \"ns:aim\";"));
    EXPECT_EQ(readFile(dir / "ns@aim.cons"), "DELETED\r\n");
}

TEST_F(ConstraintBackupTest, MarkerThatCannotBeWrittenIsShownAndTouchesNothing) {
    ASSERT_OK(run("orientConstraint A obj;"));
    runIdle();
    fs::path dir = pointDir();
    fs::create_directories(dir / "old.cons"); // a folder where the old name's marker goes
    writeFile(dir / "old.cons" / "inside", "kept");
    ASSERT_OK(run("rename obj_orientConstraint1 old;"));
    testing::internal::CaptureStderr();
    ASSERT_OK(run("rename old newer;"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(dir / "old.cons" / "inside"), "kept");
    EXPECT_EQ(errors(),
              std::vector<std::string>{
                  "[MotionArk] Error on writing backup file: " + // a folder is no copy
                  (dir / "old.cons").generic_string() + ",File: .\\constraintRescue Line:84"});
}

TEST_F(ConstraintBackupTest, RemovedConstraintLeavesTheWatchEvenWithBackupOff) {
    ASSERT_OK(run("parentConstraint A obj;"));
    runIdle();
    fs::path dir = pointDir();
    hostsim::ObjectHandle node = hostsim::Scene::instance().find("obj_parentConstraint1");
    EXPECT_EQ(host().callbacks().idsForNode(node).size(), 3u);
    std::string before = readFile(dir / "obj_parentConstraint1.cons");
    ASSERT_OK(run("motionArk -e -enable false; setAttr obj_parentConstraint1.nodeState 1;"
                  "delete obj_parentConstraint1;"));
    EXPECT_TRUE(host().callbacks().idsForNode(node).empty());
    EXPECT_EQ(readFile(dir / "obj_parentConstraint1.cons"), before); // no marker, no capture
    EXPECT_FALSE(host().hasIdleWork());
    // Its ids left the plug-in's list too: switching the watch off removes only live callbacks.
    std::size_t failed = host().callbacks().failedRemovals();
    ASSERT_OK(run("motionArk -e -constraintBackUp false;"));
    EXPECT_EQ(host().callbacks().failedRemovals(), failed);
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(ConstraintBackupTest, NewSceneDropsTheWatchedNodesButKeepsWatching) {
    ASSERT_OK(run("pointConstraint A obj;"));
    runIdle();
    fs::path first = pointDir() / "obj_pointConstraint1.cons";
    std::string text = readFile(first);
    hostsim::ObjectHandle old = hostsim::Scene::instance().find("obj_pointConstraint1");
    ASSERT_EQ(host().callbacks().idsForNode(old).size(), 3u);
    std::size_t failed = host().callbacks().failedRemovals();
    ASSERT_OK(run("file -new;"));
    // Before the scene goes, the node loses its callbacks: no marker for it.
    EXPECT_TRUE(host().callbacks().idsForNode(old).empty());
    EXPECT_EQ(readFile(first), text);
    ASSERT_OK(
        run("createNode transform -n A; createNode transform -n obj; orientConstraint A obj;"));
    hostsim::ObjectHandle fresh = hostsim::Scene::instance().find("obj_orientConstraint1");
    EXPECT_EQ(host().callbacks().idsForNode(fresh).size(), 3u);
    runIdle();
    EXPECT_TRUE(fs::exists(pointDir() / "obj_orientConstraint1.cons"));
    ASSERT_OK(run("motionArk -e -constraintBackUp false;"));
    EXPECT_EQ(host().callbacks().failedRemovals(), failed);
    EXPECT_TRUE(errors().empty()) << outputText();
}

// GCC 12 at -O3 reports a false -Wrestrict inside std::string for "text" + std::string&&
// (GCC bug 105329); the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
TEST_F(ConstraintBackupTest, CaptureSkipsWhatItCannotReadAndGoesOn) {
    struct Case {
        const char* setup;   // creates o<n> and queues the node the capture cannot read
        const char* file;    // that node's file
        const char* stored;  // what it holds; null: no file
        const char* warning; // the warning naming it; null: none
    } cases[] = {
        // A pair blend whose inputs lead to no constraint gets no file, and a warning.
        {"createNode transform -n o1; createNode pairBlend -n pbLonely;", "pbLonely.cons", nullptr,
         "[MotionArk] Constraint backup skipped pbLonely: no constraint feeds it"},
        // A constraint that lost its constrained object is marked in place of its text.
        {"createNode transform -n o2; pointConstraint A o2; disconnectAttr o2.parentInverseMatrix "
         "o2_pointConstraint1.constraintParentInverseMatrix;",
         "o2_pointConstraint1.cons", "DELETED\r\n\r\n", nullptr},
        // A constraint removed before the idle moment keeps the marker written when it went.
        {"createNode transform -n o3; createNode transform -n fo; parentConstraint A fo;"
         "delete fo_parentConstraint1;",
         "fo_parentConstraint1.cons", "DELETED\r\n", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        clearOutput();
        std::string o = "o" + std::to_string(++n);
        ASSERT_OK(run(std::string(c.setup) + "orientConstraint B " + o + ";"));
        runIdle();
        if (c.stored) {
            EXPECT_EQ(readFile(pointDir() / c.file), c.stored);
        } else {
            EXPECT_FALSE(fs::exists(pointDir() / c.file));
        }
        EXPECT_EQ(warnings(),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        // The constraint queued after it is captured, and the queue is emptied.
        EXPECT_EQ(lines(readFile(pointDir() / (o + "_orientConstraint1.cons"))).at(2), o);
        EXPECT_FALSE(host().hasIdleWork());
        EXPECT_TRUE(errors().empty()) << outputText();
    }
}

TEST_F(ConstraintBackupTest, ConstraintsSharingAShortNameKeepTheirOwnFiles) {
    ASSERT_OK(run("createNode transform -n grpA; createNode transform -n leg -p grpA;"
                  "createNode transform -n grpB; createNode transform -n leg -p grpB;"
                  "parentConstraint A \"grpA|leg\"; parentConstraint B \"grpB|leg\";"));
    runIdle();
    fs::path dir = pointDir();
    const fs::path a = dir / "grpA%leg%leg_parentConstraint1.cons";
    const fs::path b = dir / "grpB%leg%leg_parentConstraint1.cons";
    EXPECT_EQ(lines(readFile(a)).at(1), "A ");
    EXPECT_EQ(lines(readFile(b)).at(1), "B ");
    EXPECT_FALSE(fs::exists(dir / "leg_parentConstraint1.cons"));
    // The browser lists both, each under its own label.
    ASSERT_OK(run("useRescue -initializeUsed " + quote(dir)));
    EXPECT_EQ(eval("useRescue -q -usedConsNumber").asInt(), 2);
    std::string textB = readFile(b);

    // Removing grpA's marks its own file only.
    ASSERT_OK(run("delete \"grpA|leg|leg_parentConstraint1\";"));
    EXPECT_EQ(readFile(a), "DELETED\r\n");
    EXPECT_EQ(readFile(b), textB);

    // With grpB's the only one of that name, a rename marks the file it was written to.
    ASSERT_OK(run("parentConstraint A \"grpA|leg\";"));
    runIdle();
    EXPECT_EQ(lines(readFile(a)).at(1), "A ");
    ASSERT_OK(run("rename \"grpA|leg|leg_parentConstraint1\" legA_pc;"));
    EXPECT_EQ(readFile(a), "DELETED\r\n");
    EXPECT_EQ(readFile(b), textB);
    runIdle();
    EXPECT_EQ(lines(readFile(dir / "legA_pc.cons")).at(1), "A ");
    EXPECT_TRUE(errors().empty()) << outputText();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(ConstraintBackupTest, FailuresAreReportedWithTheirLines) {
    // The before-new callback cannot be registered.
    ASSERT_OK(run("motionArk -e -constraintBackUp false;"));
    host().callbacks().refuse(hostsim::sceneTopic(MSceneMessage::kBeforeNew));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run("motionArk -e -constraintBackUp true;"));
    host().callbacks().refuse(hostsim::sceneTopic(MSceneMessage::kBeforeNew), false);
    // The thread pool is given back and cannot be taken again when the idle handler writes.
    ASSERT_OK(run("motionArk -e -thread false; pointConstraint A obj;"));
    hostsim::ThreadPoolState::setInitFails(true);
    runIdle();
    hostsim::ThreadPoolState::setInitFails(false);
    std::string stderrText = testing::internal::GetCapturedStderr();
    const std::string addError =
        "[MotionArk] Error adding constraintCreateCallBack!!,File: .\\motionArk Line:589";
    const std::string poolError =
        "[MotionArk] Insufficient Memory!!,File: .\\constraintRescue Line:125";
    auto shown = errors();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), addError);
    EXPECT_EQ(shown.back(), poolError);
    EXPECT_EQ(stderrText, "\nError: " + addError + "\nError: " + poolError);
    EXPECT_FALSE(fs::exists(pointDir() / "obj_pointConstraint1.cons"));
    EXPECT_FALSE(host().hasIdleWork());
}

TEST_F(ConstraintBackupTest, ChangesQueueOnlyOnSetAndCallbacksRegisterOnce) {
    std::size_t registered = host().callbacks().size();
    ASSERT_OK(run("motionArk -e -constraintBackUp true;"));
    EXPECT_EQ(host().callbacks().size(), registered);
    ASSERT_OK(run("pointConstraint A obj;"));
    runIdle();
    fs::path file = pointDir() / "obj_pointConstraint1.cons";
    fs::remove(file);
    ASSERT_OK(run("connectAttr B.tz obj_pointConstraint1.ox;")); // a connection is no change
    EXPECT_FALSE(host().hasIdleWork());
    ASSERT_OK(run("setAttr obj_pointConstraint1.nodeState 2; setAttr obj_pointConstraint1.oy 3;"));
    runIdle();
    EXPECT_EQ(lines(readFile(file)).at(6), "2");
    // The temporary toggle keeps the callbacks but silences them.
    ASSERT_OK(run("motionArk -e -constraintTempToggle false; setAttr obj_pointConstraint1.oy 4;"));
    EXPECT_FALSE(host().hasIdleWork());
    EXPECT_EQ(eval("motionArk -q -constraintBackUp").asInt(), 0);
    ASSERT_OK(run("motionArk -e -constraintBackUp false;"));
    EXPECT_EQ(host().callbacks().size(), 7u); // the seven backup callbacks stay
}

} // namespace
