// Every error text the backup plug-in shows that the stand-in host can provoke, byte for byte,
// in the script output and on the standard error stream. The spellings ("Errror", "PostInfi"),
// the letter "i" for a key index and the line numbers are what the suite's scripts match on: a
// "corrected" text must fail here.
#include "BackupFixture.h"

#include <MSceneMessage.h>
#include <hostsim/anim/AnimCurve.h>
#include <hostsim/core/ThreadPool.h>
#include <hostsim/dg/Scene.h>

#include <functional>

namespace {

// Declared ahead so that each case's provoke function can take the fixture by reference before the
// class is defined.
class ShownTextsTest;

// One parameter of the suite. The name becomes the test's name and its printed form. The errors
// are the exact texts expected from errors(), in order, and each is also expected on the standard
// error stream after "\nError: ".
struct ShownCase {
    const char* name;
    std::function<void(ShownTextsTest&)> provoke; // runs with backup on and a.tx keyed
    std::vector<std::string> errors;
};

// The using-declarations make these BackupFixture members public, so the free failingRead lambdas
// and the table's lambdas, which sit outside the class, can call them.
class ShownTextsTest : public BackupFixture, public testing::WithParamInterface<ShownCase> {
  public:
    using BackupFixture::host;
    using BackupFixture::run;
    using BackupFixture::runIdle;
    using BackupFixture::sceneDir;
    using BackupFixture::writeFile;
    // Read-only access to the fixture's backup root, for cases that must build folders beneath it.
    const std::string& backupRoot() const { return root; }

    // Makes a host read of the curve a_translateX fail, then writes the queued curves.
    void failRead(const std::string& read) {
        // The cast gives null if no node of that name exists or the node is not an animation
        // curve.
        auto curve = std::dynamic_pointer_cast<hostsim::AnimCurveNode>(
            hostsim::Scene::instance().find("a_translateX"));
        // An ASSERT in a void helper returns only from the helper. The test then goes on and fails
        // on the error comparison.
        ASSERT_TRUE(curve);
        // Names the one host read of this curve that will fail. A ":0" suffix in the cases selects
        // key index 0.
        curve->failingReads = {read};
        // Curves are written on idle, so the failing read happens here rather than when the key
        // was set.
        runIdle();
    }
};

// Builds a provoke function that can first edit the tangent of the key at time 1, then fails the
// read. Both strings are captured by value because the function outlives this call.
std::function<void(ShownTextsTest&)> failingRead(const std::string& read,
                                                 const std::string& tangents = "") {
    return [read, tangents](ShownTextsTest& t) {
        if (!tangents.empty()) {
            // The getTangent cases pass an in or out angle, so each one edits the side whose read
            // is made to fail.
            ASSERT_OK(t.run("keyTangent -e -t 1 " + tangents + " a.tx;"));
        }
        t.failRead(read);
    };
}

// Each case runs after the test body has enabled the backup and keyed a.tx at time 1.
const ShownCase shownCases[] = {
    {"InputType",
     failingRead("isUnitlessInput"),
     {"[MotionArk] Errror on get isUnitlessInput,File: .\\animUtil Line:245"}},
    {"Weighted",
     failingRead("isWeighted"),
     {"[MotionArk] Errror on get isWeighted,File: .\\animUtil Line:317"}},
    {"PreInfinity",
     failingRead("preInfinityType"),
     {"[MotionArk] Errror on get PreInfi,File: .\\animUtil Line:329"}},
    {"PostInfinity",
     failingRead("postInfinityType"),
     {"[MotionArk] Errror on get PostInfi,File: .\\animUtil Line:342"}},
    {"KeyCurveType",
     failingRead("animCurveType"),
     {"[MotionArk] Errror on animUtil::getKeyData get animCurveType,File: .\\animUtil Line:434"}},
    {"KeyCount",
     failingRead("numKeys"),
     {"[MotionArk] Errror on animUtil::getKeyData get numKeyframes,File: .\\animUtil Line:471"}},
    {"KeyTime",
     failingRead("time:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get time i,File: .\\animUtil Line:478"}},
    {"KeyValue",
     failingRead("value:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get value i,File: .\\animUtil Line:484"}},
    {"KeyInTangentType",
     failingRead("inTangentType:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get inTangentType i,File: .\\animUtil "
      "Line:492"}},
    {"KeyOutTangentType",
     failingRead("outTangentType:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get outTangentType i,File: .\\animUtil "
      "Line:498"}},
    {"KeyTangentsLocked",
     failingRead("tangentsLocked:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get tangentsLocked i,File: .\\animUtil "
      "Line:504"}},
    {"KeyWeightsLocked",
     failingRead("weightsLocked:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get weightsLocked i,File: .\\animUtil "
      "Line:510"}},
    {"KeyBreakdown",
     failingRead("isBreakdown:0"),
     {"[MotionArk] Errror on animUtil::getKeyData get isBreakdown i,File: .\\animUtil Line:516"}},
    {"KeyInTangent",
     failingRead("getTangent:0", "-ia 30"),
     {"[MotionArk] Errror on animUtil::getKeyData getTangent i,File: .\\animUtil Line:528"}},
    {"KeyOutTangent",
     failingRead("getTangent:0", "-oa 30"),
     {"[MotionArk] Errror on animUtil::getKeyData getTangent i,File: .\\animUtil Line:544"}},
    {"RemovingBackupCallback",
     [](ShownTextsTest& t) {
         // The backup holds exactly one after-new scene callback. Removing it behind the plug-in
         // makes the removal on disable fail.
         auto ids = t.host().callbacks().idsFor(hostsim::sceneTopic(MSceneMessage::kAfterNew));
         ASSERT_EQ(ids.size(), 1u);
         ASSERT_OK(t.host().callbacks().remove(ids[0]));
         t.run("motionArk -e -enable false;");
     },
     {"[MotionArk] Error removing animCallBack!!,File: .\\motionArk Line:535"}},
    {"AddingConstraintCallback",
     [](ShownTextsTest& t) {
         // While the topic is refused, registering the constraint callback fails. The refusal is
         // lifted afterwards so later registrations still succeed.
         t.host().callbacks().refuse(hostsim::sceneTopic(MSceneMessage::kBeforeNew));
         t.run("motionArk -e -constraintBackUp true;");
         t.host().callbacks().refuse(hostsim::sceneTopic(MSceneMessage::kBeforeNew), false);
     },
     {"[MotionArk] Error adding constraintCreateCallBack!!,File: .\\motionArk Line:589"}},
    {"RemovingConstraintCallbacks",
     [](ShownTextsTest& t) {
         ASSERT_OK(t.run("motionArk -e -constraintBackUp true;"));
         // The constraint backup registers after the backup, so its callbacks are the second of
         // each list.
         auto nodeAdded = t.host().callbacks().idsFor("dg:nodeAdded");
         auto beforeNew =
             t.host().callbacks().idsFor(hostsim::sceneTopic(MSceneMessage::kBeforeNew));
         // The constraint backup's own are the last ones registered.
         ASSERT_EQ(nodeAdded.size(), 2u);
         ASSERT_EQ(beforeNew.size(), 2u);
         // Removing its node-added and before-new callbacks makes removals 0 and 2 fail on
         // disable, and both are reported in that order.
         ASSERT_OK(t.host().callbacks().remove(nodeAdded[1]));
         ASSERT_OK(t.host().callbacks().remove(beforeNew[1]));
         t.run("motionArk -e -constraintBackUp false;");
     },
     {"[MotionArk] Error removing constraint Rescue callback 0,File: .\\motionArk Line:595",
      "[MotionArk] Error removing constraint Rescue callback 2,File: .\\motionArk Line:597"}},
    {"CurvePoolNotTaken",
     [](ShownTextsTest& t) {
         // With the thread setting off, the idle curve write tries to take the pool, and the
         // forced init failure yields the memory error.
         ASSERT_OK(t.run("motionArk -e -thread false;"));
         hostsim::ThreadPoolState::setInitFails(true);
         t.runIdle();
         hostsim::ThreadPoolState::setInitFails(false);
     },
     {"[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276"}},
    {"ConstraintPoolNotTaken",
     [](ShownTextsTest& t) {
         ASSERT_OK(t.run("motionArk -e -constraintBackUp true;"));
         // Flushes the queued curve work while the pool can still be taken, so only the constraint
         // backup's take fails later.
         t.runIdle();
         ASSERT_OK(t.run("createNode transform -n b; motionArk -e -thread false;"
                         "pointConstraint b a;"));
         hostsim::ThreadPoolState::setInitFails(true);
         t.runIdle();
         hostsim::ThreadPoolState::setInitFails(false);
     },
     {"[MotionArk] Insufficient Memory!!,File: .\\constraintRescue Line:125"}},
    {"PointFolderNotMade",
     [](ShownTextsTest& t) {
         // The root exists, so only the scene folder fails to be made, because a file already
         // stands at its path.
         std::filesystem::create_directories(t.backupRoot());
         t.writeFile(t.sceneDir(), "a file where the scene folder goes");
         t.runIdle();
     },
     {"[MotionArk] Error on create folder for curve backup.,File: .\\motionArk Line:292"}},
    {"RemovingNoRescueFolder",
     [](ShownTextsTest& t) { t.run("useRescue -rd \"plain\";"); },
     {"[MotionArk] Error on removing folder, not inside the backup root or a browse folder: "
      "plain,File: .\\useRescue Line:181"}},
};

// Lets GoogleTest print a parameter as its name instead of its raw bytes.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

TEST_P(ShownTextsTest, AreShownAndEchoedByteForByte) {
    const ShownCase& c = GetParam();
    load();
    ASSERT_OK(run("createNode transform -n a; motionArk -e -enable true;"
                  "setKeyframe -t 1 -v 1 a.tx;"));
    // Clears the setup's output so that errors() holds only what the case provokes.
    clearOutput();
    testing::internal::CaptureStderr();
    c.provoke(*this);
    std::string echoed = testing::internal::GetCapturedStderr();
    // Exact vector equality, so an extra or reordered error fails the test too.
    EXPECT_EQ(errors(), c.errors);
    std::string expectedEcho;
    for (const auto& e : c.errors)
        expectedEcho += "\nError: " + e;
    EXPECT_EQ(echoed, expectedEcho);
}

// Test names come from the case names, which therefore must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(MotionArk, ShownTextsTest, testing::ValuesIn(shownCases),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.name);
                         });
