// The host's thread pool: counted init/release, and tasks that run on another thread while the
// region's caller waits for them.
#include "HostFixture.h"

#include <MEventMessage.h>
#include <MGlobal.h>
#include <MThreadPool.h>
#include <hostsim/core/ThreadPool.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

namespace {
// A task that says when it has started and records its thread; the region function waits for
// that start before it joins, as a region that keeps working beside its task does.
struct StartedTask {
    std::mutex lock;
    std::condition_variable started;
    bool running = false, seenByRegion = false;
    std::thread::id thread;
};

MThreadRetVal signalStart(void* data) {
    auto* t = static_cast<StartedTask*>(data);
    std::lock_guard<std::mutex> guard(t->lock);
    t->running = true;
    t->thread = std::this_thread::get_id();
    t->started.notify_all();
    return 0;
}

void regionBesideItsTask(void* data, MThreadRootTask* root) {
    auto* t = static_cast<StartedTask*>(data);
    MThreadPool::createTask(signalStart, t, root);
    std::unique_lock<std::mutex> guard(t->lock);
    // Generous: only a task that never starts before the join runs into it.
    t->seenByRegion =
        t->started.wait_for(guard, std::chrono::seconds(60), [t] { return t->running; });
    guard.unlock();
    MThreadPool::executeAndJoin(root);
}

void regionWithoutJoin(void* data, MThreadRootTask* root) {
    MThreadPool::createTask(task, data, root);
}
} // namespace

// A task starts when it is created, on a thread the pool keeps from one region to the next; the
// region's caller goes on meanwhile, and a task the region did not join is joined before the
// region ends.
TEST_F(ThreadPoolTest, TasksStartAtOnceOnAKeptThread) {
    ASSERT_OK(MThreadPool::init());
    StartedTask first, second;
    ASSERT_OK(MThreadPool::newParallelRegion(regionBesideItsTask, &first));
    ASSERT_OK(MThreadPool::newParallelRegion(regionBesideItsTask, &second));
    EXPECT_TRUE(first.seenByRegion);
    EXPECT_TRUE(second.seenByRegion);
    EXPECT_NE(first.thread, std::this_thread::get_id());
    EXPECT_EQ(second.thread, first.thread);

    TaskRun job;
    ASSERT_OK(MThreadPool::newParallelRegion(regionWithoutJoin, &job));
    EXPECT_TRUE(job.done);
    EXPECT_EQ(job.taskThread, first.thread);
}
