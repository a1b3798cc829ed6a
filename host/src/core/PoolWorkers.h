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

    // Hands work to a worker; false when no worker could be started for it.
    bool start(std::function<void()> work);
    // How many worker threads there are (for tests: regions reuse them).
    int threadCount();

  private:
    PoolWorkers() = default;
    void serve();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    int waiting_ = 0; // workers waiting for work
    bool stopping_ = false;
};

} // namespace hostsim
