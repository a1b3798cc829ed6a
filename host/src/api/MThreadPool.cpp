// The host's thread pool: tasks run on the pool's kept worker threads while the region's caller
// goes on; the region ends when every task has finished.
#include <MThreadPool.h>
#include <hostsim/core/ThreadPool.h>

#include "core/PoolWorkers.h"

#include <condition_variable>
#include <mutex>
#include <vector>

// The tasks of one parallel region: how many run on workers, and those that found no worker
// and run on the caller's thread when it joins.
class MThreadRootTask {
  public:
    struct Task {
        MThreadFunc func;
        void* data;
    };
    std::mutex lock;
    std::condition_variable finished;
    int running = 0;
    std::vector<Task> deferred;
};

using hostsim::ThreadPoolState;

MStatus MThreadPool::init() {
    return ThreadPoolState::take() ? MS::kSuccess : MS::kFailure;
}

void MThreadPool::release() {
    ThreadPoolState::giveBack();
}

MStatus MThreadPool::newParallelRegion(MThreadCallbackFunc func, void* data) {
    if (!func || ThreadPoolState::initCount() == 0)
        return MS::kFailure;
    MThreadRootTask root;
    func(data, &root);
    // Tasks the region did not join are joined now, so nothing outlives the region.
    return executeAndJoin(&root);
}

MStatus MThreadPool::createTask(MThreadFunc func, void* data, MThreadRootTask* root) {
    if (!func || !root)
        return MS::kInvalidParameter;
    {
        std::lock_guard<std::mutex> guard(root->lock);
        ++root->running;
    }
    // The task starts at once on a worker; the caller goes on until it joins.
    bool started =
        hostsim::PoolWorkers::instance().start([func, data] { func(data); },
                                               [root] {
                                                   std::lock_guard<std::mutex> guard(root->lock);
                                                   if (--root->running == 0)
                                                       root->finished.notify_all();
                                               });
    if (!started) {
        std::lock_guard<std::mutex> guard(root->lock);
        --root->running;
        root->deferred.push_back({func, data});
    }
    return MS::kSuccess;
}

MStatus MThreadPool::executeAndJoin(MThreadRootTask* root) {
    if (!root)
        return MS::kInvalidParameter;
    // No worker could be started for these: they run on the caller's thread instead.
    auto deferred = std::move(root->deferred);
    root->deferred.clear();
    for (const auto& task : deferred)
        task.func(task.data);
    std::unique_lock<std::mutex> guard(root->lock);
    root->finished.wait(guard, [root] { return root->running == 0; });
    return MS::kSuccess;
}
