// The backup plug-in's takes of the host's thread pool, which the host shares between plug-ins
// and counts: every take that succeeded is counted here, no more is ever given back than was
// taken, so that no other plug-in's hold on the pool is given back for it, and whatever is still
// held is given back when the hold goes (at unload).
#pragma once
#include <MStatus.h>

class threadPoolHold {
  public:
    threadPoolHold() = default;
    threadPoolHold(const threadPoolHold&) = delete;
    threadPoolHold& operator=(const threadPoolHold&) = delete;
    ~threadPoolHold();

    // Takes the pool once more; a take that fails is not counted.
    MStatus take();
    // Gives back up to most of the takes held.
    void giveBack(unsigned int most);
    unsigned int takes() const { return takes_; }

  private:
    unsigned int takes_ = 0;
};
