#include "PoolWorkers.h"

#include <exception>

namespace hostsim {

PoolWorkers& PoolWorkers::instance() {
    static PoolWorkers workers;
    return workers;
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

bool PoolWorkers::start(std::function<void()> work) {
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back(std::move(work));
    if (static_cast<std::size_t>(waiting_) >= queue_.size()) {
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
    for (;;) {
        ++waiting_;
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        --waiting_;
        if (queue_.empty())
            return; // stopping, and nothing is left to run
        auto work = std::move(queue_.front());
        queue_.pop_front();
        guard.unlock();
        work();
        guard.lock();
    }
}

} // namespace hostsim
