// The host's thread pool: tasks run on worker threads while the region's caller waits.
#include <MThreadPool.h>
#include <hostsim/ThreadPool.h>

#include <exception>
#include <thread>
#include <vector>

// The tasks of one parallel region, not yet run.
class MThreadRootTask {
  public:
    struct Task {
        MThreadFunc func;
        void* data;
    };
    std::vector<Task> tasks;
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
    // Tasks the region created but did not run are run now, so nothing outlives the region.
    return root.tasks.empty() ? MStatus(MS::kSuccess) : executeAndJoin(&root);
}

MStatus MThreadPool::createTask(MThreadFunc func, void* data, MThreadRootTask* root) {
    if (!func || !root)
        return MS::kInvalidParameter;
    root->tasks.push_back({func, data});
    return MS::kSuccess;
}

MStatus MThreadPool::executeAndJoin(MThreadRootTask* root) {
    if (!root)
        return MS::kInvalidParameter;
    auto tasks = std::move(root->tasks);
    root->tasks.clear();
    std::vector<std::thread> workers;
    MStatus result;
    for (const auto& task : tasks) {
        try {
            workers.emplace_back([task] { task.func(task.data); });
        } catch (const std::exception&) {
            // No thread could be made: the task runs on the caller's thread instead.
            task.func(task.data);
        }
    }
    for (auto& w : workers)
        w.join();
    return result;
}
