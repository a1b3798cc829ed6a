// The writing task, the error report and the removal of the constraint callbacks.
#include "HostFixture.h"

#include "constraintCallbackRemoval.h"
#include "errorReport.h"
#include "motionArkGlobals.h"
#include "writingTask.h"

#include <MEventMessage.h>

namespace fs = std::filesystem;

class WritingTaskTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        backupRoot = (tempDir() / "backup").string() + "/";
        rescueStore.pointFolder = "shot{ma}D$%scenes/00002";
        folder = tempDir() / "backup" / "shot{ma}D$%scenes" / "00002";
        ASSERT_OK(MThreadPool::init());
    }
    void TearDown() override {
        backupRoot = "";
        HostFixture::TearDown();
    }
    MStatus write(std::initializer_list<std::string> entries) {
        auto* pairs = new MStringArray;
        for (const auto& e : entries)
            pairs->append(MString(e));
        return MThreadPool::newParallelRegion(backupRegion, pairs);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

TEST_F(WritingTaskTest, WritesEveryPairWithCrLfLineBreaks) {
    ASSERT_OK(write({path("ns@curve1.anic"), "animVersion 1.1;\nanim a a ns:curve1;",
                     path("ns@c.cons"), "DELETED", path("ns@curve1.anic"), "second\nwins"}));
    EXPECT_EQ(readFile(folder / "ns@curve1.anic"), "second\r\nwins\r\n");
    EXPECT_EQ(readFile(folder / "ns@c.cons"), "DELETED\r\n");
}

TEST_F(WritingTaskTest, UnopenableFileIsReportedAndOthersAreWritten) {
    fs::create_directories(folder / "blocked.anic"); // a folder where the file should go
    testing::internal::CaptureStdout();
    ASSERT_OK(write({path("blocked.anic"), "x", "", "skipped", path("after.anic"), "a\n"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file");
    EXPECT_EQ(readFile(folder / "after.anic"), "a\r\n\r\n");
    EXPECT_TRUE(errors().empty());
}

TEST_F(WritingTaskTest, FullDiskIsReportedLikeAnUnopenableFile) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    fs::create_directories(folder);
    fs::create_symlink("/dev/full", folder / "full.anic"); // opens, but every write fails
    testing::internal::CaptureStdout();
    ASSERT_OK(write({path("full.anic"), "animVersion 1.1;", path("after.anic"), "a"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file");
    EXPECT_EQ(readFile(folder / "after.anic"), "a\r\n");
}

TEST_F(WritingTaskTest, EmptyCaptureMakesNoFolder) {
    ASSERT_OK(write({}));
    EXPECT_FALSE(fs::exists(tempDir() / "backup"));
    EXPECT_EQ(writeBackupFiles(nullptr), 0u);
}

TEST_F(WritingTaskTest, ErrorReportOnScriptOutputAndStandardError) {
    EXPECT_EQ(formatErrorMessage("Insufficient Memory!!", kSourceMotionArk, 276),
              "[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276");
    testing::internal::CaptureStderr();
    reportError("Insufficient Memory!!", kSourceMotionArk, 276);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nError: [MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276");
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276"});
}

namespace {
void nothing(void*) {}
} // namespace

TEST_F(WritingTaskTest, ConstraintCallbackRemovalModes) {
    auto add = [] { return MEventMessage::addEventCallback("test", nothing); };
    constraintNodeCallbackIds.clear();
    for (int i = 0; i < 5; ++i)
        constraintNodeCallbackIds.append(add());
    MCallbackIdArray nodeAdded;
    nodeAdded.append(constraintNodeCallbackIds[0]);
    nodeAdded.append(constraintNodeCallbackIds[1]);
    constraintSceneCallbackIds[0] = add();
    constraintSceneCallbackIds[1] = add();

    EXPECT_OK(removeConstraintRescueCallback(1)); // per-node callbacks only
    EXPECT_EQ(constraintNodeCallbackIds, nodeAdded);
    EXPECT_EQ(host().callbacks().size(), 4u);
    EXPECT_OK(removeConstraintRescueCallback(0));
    EXPECT_EQ(constraintNodeCallbackIds.length(), 0u);
    EXPECT_OK(removeConstraintRescueCallback(2));
    EXPECT_EQ(constraintSceneCallbackIds, MCallbackIdArray(2, 0));
    EXPECT_EQ(host().callbacks().size(), 0u);

    // An id the host no longer knows stops the removal; the entries not reached keep theirs.
    constraintNodeCallbackIds.clear();
    constraintNodeCallbackIds.append(12345);
    constraintNodeCallbackIds.append(add());
    EXPECT_FALSE(removeConstraintRescueCallback(0));
    EXPECT_EQ(constraintNodeCallbackIds.length(), 2u);
    EXPECT_NE(constraintNodeCallbackIds[1], 0u);
    constraintNodeCallbackIds.clear();
}
