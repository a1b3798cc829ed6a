// The host's thread pool: counted init/release, and tasks that run on another thread while the
// region's caller waits for them.
#include "HostFixture.h"

#include <MThreadPool.h>
#include <hostsim/ThreadPool.h>

#include <atomic>
#include <thread>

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
