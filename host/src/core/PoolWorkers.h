// The thread pool's worker threads. They are kept from one parallel region to the next: a task
// goes to a worker that waits for work, or to a new worker when every one is busy, so tasks of
// one region never wait for each other's threads. The workers end when the host library is
// unloaded.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hostsim {

class PoolWorkers {
  public:
    static PoolWorkers& instance();
    ~PoolWorkers();

    // Hands work to a worker; false when no worker could be started for it. The worker counts as
    // free again before it runs done, so work handed on after done has run finds it waiting.
    bool start(std::function<void()> work, std::function<void()> done);
    // How many worker threads there are (for tests: regions reuse them).
    int threadCount();

  private:
    PoolWorkers() = default;
    void serve();

    std::mutex lock_;
    std::condition_variable wake_;
    struct Job {
        std::function<void()> work, done;
    };
    std::deque<Job> queue_;
    std::vector<std::thread> threads_;
    int free_ = 0; // workers not running work
    bool stopping_ = false;
};

} // namespace hostsim
