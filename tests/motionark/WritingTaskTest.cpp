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
        backupRoot = ((tempDir() / "backup").string() + "/").c_str();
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
    std::string path(const char* name) const { return (folder / name).string(); }
    // Every file under a folder and its bytes, by relative path.
    std::map<std::string, std::string> filesIn(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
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

namespace {
// A capture of listed items, each giving its entries (path, text, ...), shown as an error line
// when it is captured, so that the order of the capture's messages and the failure reports can
// be seen. Records whether any item was captured off the main thread.
class listedCapture : public captureSource {
  public:
    explicit listedCapture(std::vector<std::vector<std::string>> items,
                           std::function<void(std::size_t)> before = {})
        : items_(std::move(items)), before_(std::move(before)) {}
    bool next(MStringArray& pairs) override {
        if (at_ == items_.size())
            return false;
        if (before_)
            before_(at_);
        offMainThread = offMainThread || std::this_thread::get_id() != mainThread_;
        MGlobal::displayError(("captured " + std::to_string(at_)).c_str());
        for (const auto& entry : items_[at_])
            pairs.append(entry.c_str());
        ++at_;
        return true;
    }
    bool offMainThread = false;

  private:
    std::vector<std::vector<std::string>> items_;
    std::function<void(std::size_t)> before_;
    std::size_t at_ = 0;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

const writeReportLines kCurveLines = {
    kSourceMotionArk, 276, 288, "Error on create folder for curve backup.", 292, 294};

} // namespace

// A capture handed on while it is made writes what the same pairs captured first write: the same
// files with the same bytes (a path given twice holds the later text), the same failures, the same
// standard output and messages in the same order; the capture runs on the main thread, and the task
// writes while it goes on.
TEST_F(WritingTaskTest, CaptureHandedOnWhileMadeWritesWhatOneMadeFirstWrites) {
    std::vector<std::vector<std::string>> items;
    for (int i = 0; i < 14; ++i)
        items.push_back({path(("c" + std::to_string(i) + ".anic").c_str()),
                         "animVersion 1.1;\r\nkeys " + std::to_string(i * 7)});
    items[2] = {}; // a curve that gives no pair
    items[3] = {path("twice.anic"), "first", path("d.cons"), "DELETED"};
    items[5] = {path("blocked.anic"), "never"}; // a folder is in its place
    items[6] = {"", "no path: skipped"};
    items[12] = {path("twice.anic"), "later\r\nwins"}; // several batches after the first
    auto run = [&](bool handedOn, listedCapture* capture) {
        fs::remove_all(tempDir() / "backup");
        fs::create_directories(folder / "blocked.anic");
        writeFile(folder / "blocked.anic" / "inside", "kept");
        clearOutput();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        if (handedOn) {
            writeCapture(*capture, true, kCurveLines);
        } else {
            auto* pairs = new MStringArray;
            while (capture->next(*pairs)) {
            }
            writeCapture(pairs, true, kCurveLines);
        }
        std::string err = testing::internal::GetCapturedStderr();
        std::string out = testing::internal::GetCapturedStdout();
        return std::make_tuple(filesIn(folder), out, err, errors());
    };
    listedCapture first(items);
    const auto madeFirst = run(false, &first);
    // The capture waits at item 9 until the task has written the first pair's file.
    bool writtenMeanwhile = false;
    listedCapture handedOn(items, [&](std::size_t at) {
        if (at != 9)
            return;
        for (int i = 0; i < 3000 && !writtenMeanwhile; ++i) {
            writtenMeanwhile = fs::exists(folder / "c0.anic");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto streamed = run(true, &handedOn);
    EXPECT_EQ(streamed, madeFirst);
    EXPECT_TRUE(writtenMeanwhile);
    EXPECT_FALSE(handedOn.offMainThread);
    EXPECT_EQ(std::get<0>(streamed).at("twice.anic"), "later\r\nwins\r\n");
    EXPECT_EQ(std::get<0>(streamed).size(), 12u); // 10 .anic, d.cons and blocked.anic/inside
    EXPECT_EQ(std::get<1>(streamed), "Error opening file");
    EXPECT_EQ(std::get<3>(streamed).size(), 15u); // 14 captured, then the failed file
}

// A capture that cannot be written is still made whole before the failure is shown, as when it
// was made first; nothing is written.
TEST_F(WritingTaskTest, CaptureThatCannotBeWrittenIsMadeWholeBeforeTheFailureShows) {
    struct Case {
        const char* name;
        bool folderBlocked, poolFails;
        const char* shown;
    } cases[] = {
        {"folder", true, false,
         "[MotionArk] Error on create folder for curve backup.,File: .\\motionArk Line:292"},
        {"pool", false, true, "[MotionArk] Insufficient Memory!!,File: .\\motionArk Line:276"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(tempDir() / "backup");
        if (c.folderBlocked)
            writeFile(tempDir() / "backup" / "shot{ma}D$%scenes", "a file in its place");
        if (c.poolFails) {
            while (hostsim::ThreadPoolState::initCount() != 0)
                MThreadPool::release();
            hostsim::ThreadPoolState::setInitFails(true);
        }
        clearOutput();
        listedCapture capture({{}, {path("a.anic"), "a"}, {path("b.anic"), "b"}});
        testing::internal::CaptureStderr();
        writeCapture(capture, true, kCurveLines);
        testing::internal::GetCapturedStderr();
        hostsim::ThreadPoolState::setInitFails(false);
        EXPECT_EQ(errors(),
                  (std::vector<std::string>{"captured 0", "captured 1", "captured 2", c.shown}));
        EXPECT_FALSE(fs::exists(folder / "a.anic"));
        EXPECT_FALSE(fs::exists(folder / "b.anic"));
    }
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
