#include "PoolWorkers.h"

#include <exception>

namespace hostsim {

PoolWorkers& PoolWorkers::instance() {
#if defined(_WIN32)
    // Kept until the process ends, when the system stops the worker threads itself: destroyed
    // while hostapi.dll is detached at exit, it would wait for ever for threads that are gone.
    static PoolWorkers* workers = new PoolWorkers;
    return *workers;
#else
    static PoolWorkers workers;
    return workers;
#endif
}

PoolWorkers::~PoolWorkers() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        if (t.joinable())
            t.join();
}

bool PoolWorkers::start(std::function<void()> work, std::function<void()> done) {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back({std::move(work), std::move(done)});
    if (static_cast<std::size_t>(free_) >= queue_.size()) {
        wake_.notify_one();
        return true;
    }
    try {
        threads_.emplace_back([this] { serve(); });
    } catch (const std::exception&) {
        queue_.pop_back();
        return false;
    }
    return true;
}

int PoolWorkers::threadCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(threads_.size());
}

void PoolWorkers::serve() {
    std::unique_lock<std::mutex> guard(lock_);
    ++free_;
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return; // stopping, and nothing is left to run
        Job job = std::move(queue_.front());
        queue_.pop_front();
        --free_;
        guard.unlock();
        job.work();
        guard.lock();
        ++free_;
        guard.unlock();
        job.done();
        guard.lock();
    }
}

} // namespace hostsim
