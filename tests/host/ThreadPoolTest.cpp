// The host's thread pool: counted init/release, and tasks that run on another thread while the
// region's caller waits for them.
#include "HostFixture.h"

#include <MEventMessage.h>
#include <MGlobal.h>
#include <MThreadPool.h>
#include <hostsim/ThreadPool.h>

#include <atomic>
#include <thread>

namespace fs = std::filesystem;

namespace {
struct TaskRun {
    std::thread::id taskThread;
    std::atomic<bool> done{false};
};

MThreadRetVal task(void* data) {
    auto* job = static_cast<TaskRun*>(data);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    job->taskThread = std::this_thread::get_id();
    job->done = true;
    return 0;
}

void region(void* data, MThreadRootTask* root) {
    MThreadPool::createTask(task, data, root);
    MThreadPool::executeAndJoin(root);
}
} // namespace

using ThreadPoolTest = HostFixture;

TEST_F(ThreadPoolTest, RegionRunsTaskOnWorkerAndWaits) {
    TaskRun job;
    EXPECT_FALSE(MThreadPool::newParallelRegion(region, &job)); // pool not taken yet
    EXPECT_FALSE(job.done);

    ASSERT_OK(MThreadPool::init());
    ASSERT_OK(MThreadPool::newParallelRegion(region, &job));
    EXPECT_TRUE(job.done);
    EXPECT_NE(job.taskThread, std::this_thread::get_id());
}

TEST_F(ThreadPoolTest, InitAndReleaseAreCounted) {
    ASSERT_OK(MThreadPool::init());
    ASSERT_OK(MThreadPool::init());
    MThreadPool::release();
    EXPECT_EQ(hostsim::ThreadPoolState::initCount(), 1);
    MThreadPool::release();
    MThreadPool::release(); // one too many: stays at zero
    EXPECT_EQ(hostsim::ThreadPoolState::initCount(), 0);
    EXPECT_EQ(hostsim::ThreadPoolState::releaseCalls(), 3);

    hostsim::ThreadPoolState::setInitFails(true);
    EXPECT_FALSE(MThreadPool::init());
    EXPECT_EQ(hostsim::ThreadPoolState::initCount(), 0);
}

namespace {
// What a pool task tries of the host: a command, an MGlobal call and a callback registration.
struct OffThreadCalls {
    MStatus command, source, registration;
};

void nothing(void*) {}

MThreadRetVal callHost(void* data) {
    auto* calls = static_cast<OffThreadCalls*>(data);
    calls->command = MGlobal::executeCommand("sysFile -md \"never\"");
    calls->source = MGlobal::sourceFile("never.mel");
    MGlobal::displayInfo("never shown");
    MEventMessage::addEventCallback("idle", nothing, nullptr, &calls->registration);
    MGlobal::executeCommandOnIdle("print \"queued from a task\\n\"");
    return 0;
}

void hostCallRegion(void* data, MThreadRootTask* root) {
    MThreadPool::createTask(callHost, data, root);
    MThreadPool::executeAndJoin(root);
}
} // namespace

TEST_F(ThreadPoolTest, HostRefusesCallsOffItsMainThreadButQueuesIdleCommands) {
    fs::path cwd = fs::current_path();
    fs::current_path(tempDir());
    ASSERT_OK(MThreadPool::init());
    OffThreadCalls calls;
    std::size_t callbacks = host().callbacks().size();
    testing::internal::CaptureStderr();
    ASSERT_OK(MThreadPool::newParallelRegion(hostCallRegion, &calls));
    std::string stderrText = testing::internal::GetCapturedStderr();
    fs::current_path(cwd);
    EXPECT_FALSE(calls.command);
    EXPECT_FALSE(calls.source);
    EXPECT_FALSE(calls.registration);
    EXPECT_FALSE(fs::exists(tempDir() / "never"));
    EXPECT_EQ(host().callbacks().size(), callbacks);
    EXPECT_EQ(stderrText,
              "// Error: command \"sysFile -md \"never\"\" refused: not on the main thread\n"
              "// Error: source \"never.mel\" refused: not on the main thread\n"
              "// Error: MGlobal::displayInfo refused: not on the main thread\n"
              "// Error: callback registration \"event:idle\" refused: not on the main thread\n");
    EXPECT_TRUE(outputText().empty()) << outputText();
    // The idle command runs on the main thread.
    runIdle();
    EXPECT_EQ(outputText(), "queued from a task\n");
}
