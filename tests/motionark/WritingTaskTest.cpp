// The writing task, the error report, the plug-in's callback set and its hold on the thread
// pool.
#include "HostFixture.h"

#include "errorReport.h"
#include "sessionCallbacks.h"
#include "threadPoolHold.h"
#include "writingTask.h"

#include <MEventMessage.h>
#include <MGlobal.h>
#include <hostsim/core/ThreadPool.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

namespace fs = std::filesystem;

// Tests the background writer of backup files, the error report format, the plug-in's set of host
// callbacks and its counted hold on the thread pool. The fixture builds a backupWriteJob whose
// pairs alternate a target path and its text, and runs backupRegion on it through the pool, as the
// main thread would after making the point folder. Each test then checks the bytes on disk, the
// job's failedFiles list, captured output, the host's registered callbacks or the pool's init and
// release counters.
class WritingTaskTest : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        folder = tempDir() / "backup" / "shot{ma}D$%scenes" / "00002";
        // The pool must be up before write can open a parallel region, and this init counts toward
        // the baseline PoolHoldGivesBackNoMoreThanItTook reads.
        ASSERT_OK(MThreadPool::init());
    }
    // Runs the task as writeCapture does, after the point folder was made on the main thread.
    MStatus write(std::initializer_list<std::string> entries, bool storedLineBreaks = false) {
        // With no entries the folder stays unmade, so EmptyCaptureMakesNoFolder can check that
        // nothing under the backup root appears.
        if (entries.size() != 0)
            fs::create_directories(folder);
        job = backupWriteJob();
        job.storedLineBreaks = storedLineBreaks;
        job.pairs = new MStringArray;
        for (const auto& e : entries)
            job.pairs->append(MString(e.c_str()));
        // The status returned is the region's, so ASSERT_OK fails on a pool error, not on a file
        // that could not be written; those show only in job.failedFiles.
        return MThreadPool::newParallelRegion(backupRegion, &job);
    }
    std::string path(const char* name) const { return (folder / name).generic_string(); }
    // Every file under a folder and its bytes, by relative path.
    std::map<std::string, std::string> filesIn(const fs::path& folder) {
        std::map<std::string, std::string> files;
        // Only regular files are kept, so folders and links are not in the map.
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
    // The path appears twice: the later pair's text wins, its "\n" becomes "\r\n" and one more
    // "\r\n" ends the file.
    EXPECT_EQ(readFile(folder / "ns@curve1.anic"), "second\r\nwins\r\n");
    EXPECT_EQ(readFile(folder / "ns@c.cons"), "DELETED\r\n");
}

TEST_F(WritingTaskTest, StoredFormTextsAreWrittenAsTheyAreWithOneMoreLineBreak) {
    writeFile(folder / "old.anic", "earlier");
    // The true argument sets storedLineBreaks: texts keep their own line breaks, and an existing
    // file is overwritten whole.
    ASSERT_OK(write({path("old.anic"), "animVersion 1.1;\r\nkeys", path("bare.anic"), "a\nb",
                     path("empty.anic"), ""},
                    true));
    EXPECT_EQ(readFile(folder / "old.anic"), "animVersion 1.1;\r\nkeys\r\n");
    EXPECT_EQ(readFile(folder / "bare.anic"), "a\nb\r\n"); // nothing is converted
    EXPECT_EQ(readFile(folder / "empty.anic"), "\r\n");
    EXPECT_EQ(job.failedFiles.length(), 0u);
    // Exactly the three files written, so nothing else is left in the folder by the write.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST_F(WritingTaskTest, UnwritableFileIsReportedKeptAndOthersAreWritten) {
    fs::create_directories(folder / "blocked.anic"); // a folder where the file should go
    writeFile(folder / "blocked.anic" / "inside", "kept");
    testing::internal::CaptureStdout();
    // An empty path makes its pair be skipped, while the blocked path fails and is reported; the
    // writing goes on to the next pair.
    ASSERT_OK(write({path("blocked.anic"), "x", "", "skipped", path("after.anic"), "a\n"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening file");
    EXPECT_EQ(readFile(folder / "blocked.anic" / "inside"), "kept");
    // "a\n" gives "a\r\n" and then the closing "\r\n", so two line breaks end the file.
    EXPECT_EQ(readFile(folder / "after.anic"), "a\r\n\r\n");
    EXPECT_EQ(job.failedFiles.length(), 1u);
    EXPECT_EQ(job.failedFiles[0], path("blocked.anic").c_str());
    // The failure is only collected here; errors() stays empty until the idle handler reports it.
    EXPECT_TRUE(errors().empty()); // the idle handler shows it, on the main thread
    // Nothing but the written files is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(WritingTaskTest, ALinkAtThePathIsReplacedNotFollowed) {
    fs::create_directories(folder);
    writeFile(tempDir() / "elsewhere.txt", "not a backup");
    fs::create_symlink(tempDir() / "elsewhere.txt", folder / "linked.anic");
    // The link itself is replaced, so the text never reaches the file it pointed to.
    ASSERT_OK(write({path("linked.anic"), "animVersion 1.1;"}));
    EXPECT_FALSE(fs::is_symlink(folder / "linked.anic"));
    EXPECT_EQ(readFile(folder / "linked.anic"), "animVersion 1.1;\r\n");
    EXPECT_EQ(readFile(tempDir() / "elsewhere.txt"), "not a backup");
}

TEST_F(WritingTaskTest, EmptyCaptureMakesNoFolder) {
    ASSERT_OK(write({}));
    EXPECT_FALSE(fs::exists(tempDir() / "backup"));
    // A null job yields the default return value instead of touching the pool or the disk.
    EXPECT_EQ(writeBackupFiles(nullptr), MThreadRetVal());
}

TEST_F(WritingTaskTest, ErrorReportOnScriptOutputAndStandardError) {
    EXPECT_EQ(formatErrorMessage("Insufficient Memory!!", kSourceMotionArk, 276),
              "[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276");
    testing::internal::CaptureStderr();
    reportError("Insufficient Memory!!", kSourceMotionArk, 276);
    // The standard error copy adds a leading "\nError: " to the same formatted text that errors()
    // records.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nError: [MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276");
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276"});
}

namespace {
void nothing(void*) {}
} // namespace

TEST_F(WritingTaskTest, CallbackSetRemovesEachRoadsOwnAndAtUnloadAll) {
    auto add = [] { return MEventMessage::addEventCallback("test", nothing); };
    using K = callbackKind;
    sessionCallbacks set;
    // constraintNode is added three times; removing that kind must take all three ids.
    for (K kind : {K::constraintAdded, K::pairBlendAdded, K::constraintNode, K::constraintNode,
                   K::constraintNode, K::constraintBeforeOpen, K::constraintBeforeNew,
                   K::curveEdited, K::curveIdle})
        ASSERT_OK(set.add(kind, add()));
    // An id of 0 is taken as no callback: the call succeeds but records nothing.
    EXPECT_OK(set.add(K::afterOpen, 0)); // no callback: nothing is kept
    EXPECT_FALSE(set.has(K::afterOpen));

    EXPECT_OK(set.removeConstraintNodeCallbacks()); // before a scene change: per-node only
    EXPECT_FALSE(set.has(K::constraintNode));
    EXPECT_TRUE(set.has(K::constraintAdded));
    // Nine added minus the three per-node ids leaves six with the host.
    EXPECT_EQ(host().callbacks().size(), 6u);
    EXPECT_OK(set.removeConstraintCallbacks());
    EXPECT_OK(set.removeConstraintSceneCallbacks());
    EXPECT_FALSE(set.has(K::pairBlendAdded));
    EXPECT_FALSE(set.has(K::constraintBeforeNew));
    // curveEdited and curveIdle remain, since neither constraint removal covers the curve
    // callbacks.
    EXPECT_EQ(host().callbacks().size(), 2u); // the other roads' callbacks stay

    // An id the host no longer knows stops a road's removal; the ids not reached stay.
    ASSERT_OK(set.add(K::constraintAdded, 12345));
    ASSERT_OK(set.add(K::constraintNode, add()));
    // Removal stops at the first id the host rejects (12345), so constraintNode is not reached and
    // stays.
    EXPECT_FALSE(set.removeConstraintCallbacks());
    EXPECT_TRUE(set.has(K::constraintAdded));
    EXPECT_TRUE(set.has(K::constraintNode));
    // The removal at unload tries every one, names the failure and forgets every id.
    sessionCallbacks::failures failed = set.removeAll();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].first, K::constraintAdded);
    EXPECT_FALSE(failed[0].second);
    EXPECT_EQ(host().callbacks().size(), 0u);
    for (K kind : {K::curveIdle, K::curveEdited, K::constraintAdded, K::constraintNode})
        EXPECT_FALSE(set.has(kind));
}

TEST_F(WritingTaskTest, PoolHoldGivesBackNoMoreThanItTook) {
    using hostsim::ThreadPoolState;
    // The baseline includes the fixture's own init from SetUp, so the checks compare against it,
    // not zero.
    const int others = ThreadPoolState::initCount(); // another holder's take
    {
        threadPoolHold hold;
        ASSERT_OK(hold.take());
        ASSERT_OK(hold.take());
        hold.giveBack(1);
        EXPECT_EQ(ThreadPoolState::initCount(), others + 1);
        // Only one take is left, so asking to give back two releases just one: the count returns
        // to others and the releases total two.
        hold.giveBack(2);
        EXPECT_EQ(hold.takes(), 0u);
        EXPECT_EQ(ThreadPoolState::initCount(), others);
        EXPECT_EQ(ThreadPoolState::releaseCalls(), 2);
        // This take is not given back by hand; the hold's destructor must release it.
        ASSERT_OK(hold.take());
    } // what is still held goes back with the hold
    EXPECT_EQ(ThreadPoolState::initCount(), others);
    ThreadPoolState::setInitFails(true);
    {
        threadPoolHold hold;
        // A failed init is not counted, so the destructor that follows releases nothing and
        // releaseCalls stays at three.
        EXPECT_FALSE(hold.take());
        EXPECT_EQ(hold.takes(), 0u);
    }
    ThreadPoolState::setInitFails(false);
    EXPECT_EQ(ThreadPoolState::releaseCalls(), 3);
    EXPECT_EQ(ThreadPoolState::initCount(), others);
}
