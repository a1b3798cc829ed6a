// The writing task, the error report and the removal of the constraint callbacks.
#include "HostFixture.h"

#include "constraintCallbackRemoval.h"
#include "errorReport.h"
#include "motionArkGlobals.h"
#include "writingTask.h"

#include <MEventMessage.h>
#include <MGlobal.h>
#include <hostsim/ThreadPool.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

namespace fs = std::filesystem;

class WritingTaskTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        backupRoot = ((tempDir() / "backup").generic_string() + "/").c_str();
        rescueStore.pointFolder = "shot{ma}D$%scenes/00002";
        folder = tempDir() / "backup" / "shot{ma}D$%scenes" / "00002";
        ASSERT_OK(MThreadPool::init());
    }
    void TearDown() override {
        backupRoot = "";
        HostFixture::TearDown();
    }
    // Runs the task as writeCapture does, after the point folder was made on the main thread.
    MStatus write(std::initializer_list<std::string> entries, bool storedLineBreaks = false) {
        if (entries.size() != 0)
            fs::create_directories(folder);
        job = backupWriteJob();
        job.storedLineBreaks = storedLineBreaks;
        job.pairs = new MStringArray;
        for (const auto& e : entries)
            job.pairs->append(MString(e.c_str()));
        return MThreadPool::newParallelRegion(backupRegion, &job);
    }
    std::string path(const char* name) const { return (folder / name).generic_string(); }
    // Every file under a folder and its bytes, by relative path.
    std::map<std::string, std::string> filesIn(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).generic_string()] = readFile(entry.path());
        return files;
    }
    fs::path folder;
    backupWriteJob job;
};

TEST_F(WritingTaskTest, WritesEveryPairWithCrLfLineBreaks) {
    ASSERT_OK(write({path("ns@curve1.anic"), "animVersion 1.1;\nanim a a ns:curve1;",
                     path("ns@c.cons"), "DELETED", path("ns@curve1.anic"), "second\nwins"}));
    EXPECT_EQ(readFile(folder / "ns@curve1.anic"), "second\r\nwins\r\n");
    EXPECT_EQ(readFile(folder / "ns@c.cons"), "DELETED\r\n");
}

TEST_F(WritingTaskTest, StoredFormTextsAreWrittenAsTheyAreWithOneMoreLineBreak) {
    writeFile(folder / "old.anic", "earlier");
    ASSERT_OK(write({path("old.anic"), "animVersion 1.1;\r\nkeys", path("bare.anic"), "a\nb",
                     path("empty.anic"), ""},
                    true));
    EXPECT_EQ(readFile(folder / "old.anic"), "animVersion 1.1;\r\nkeys\r\n");
    EXPECT_EQ(readFile(folder / "bare.anic"), "a\nb\r\n"); // nothing is converted
    EXPECT_EQ(readFile(folder / "empty.anic"), "\r\n");
    EXPECT_EQ(job.failedFiles.length(), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(WritingTaskTest, UnwritableFileIsReportedKeptAndOthersAreWritten) {
    fs::create_directories(folder / "blocked.anic"); // a folder where the file should go
    writeFile(folder / "blocked.anic" / "inside", "kept");
    testing::internal::CaptureStdout();
    ASSERT_OK(write({path("blocked.anic"), "x", "", "skipped", path("after.anic"), "a\n"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file");
    EXPECT_EQ(readFile(folder / "blocked.anic" / "inside"), "kept");
    EXPECT_EQ(readFile(folder / "after.anic"), "a\r\n\r\n");
    EXPECT_EQ(job.failedFiles.length(), 1u);
    EXPECT_EQ(job.failedFiles[0], path("blocked.anic").c_str());
    EXPECT_TRUE(errors().empty()); // the idle handler shows it, on the main thread
    // Nothing but the written files is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(WritingTaskTest, ALinkAtThePathIsReplacedNotFollowed) {
    fs::create_directories(folder);
    writeFile(tempDir() / "elsewhere.txt", "not a backup");
    fs::create_symlink(tempDir() / "elsewhere.txt", folder / "linked.anic");
    ASSERT_OK(write({path("linked.anic"), "animVersion 1.1;"}));
    EXPECT_FALSE(fs::is_symlink(folder / "linked.anic"));
    EXPECT_EQ(readFile(folder / "linked.anic"), "animVersion 1.1;\r\n");
    EXPECT_EQ(readFile(tempDir() / "elsewhere.txt"), "not a backup");
}

TEST_F(WritingTaskTest, EmptyCaptureMakesNoFolder) {
    ASSERT_OK(write({}));
    EXPECT_FALSE(fs::exists(tempDir() / "backup"));
    EXPECT_EQ(writeBackupFiles(nullptr), MThreadRetVal());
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
    EXPECT_EQ(hostsim::items(constraintNodeCallbackIds), hostsim::items(nodeAdded));
    EXPECT_EQ(host().callbacks().size(), 4u);
    EXPECT_OK(removeConstraintRescueCallback(0));
    EXPECT_EQ(constraintNodeCallbackIds.length(), 0u);
    EXPECT_OK(removeConstraintRescueCallback(2));
    EXPECT_EQ(hostsim::items(constraintSceneCallbackIds), (std::vector<MCallbackId>{0, 0}));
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
