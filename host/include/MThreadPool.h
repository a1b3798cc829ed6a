// The host's thread pool. A plug-in takes the pool with init (counted) and gives it back with
// release; newParallelRegion runs a region function on the calling thread, which creates tasks
// under the region's root task and runs them with executeAndJoin. Every task runs on a thread of
// the pool; it may start as soon as it is created, while the region function goes on, and
// executeAndJoin returns only when all of them have finished, so the caller waits.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

// Thread pool tasks: a task function, and the region function that creates the tasks under the
// region's root task (a type only the host knows). A task's result type is the host's own per
// platform, declared here as the host declares it.
#ifdef _WIN32
typedef long MThreadRetVal;
#else
typedef void* MThreadRetVal;
#endif
typedef MThreadRetVal (*MThreadFunc)(void*);
class MThreadRootTask;
typedef void (*MThreadCallbackFunc)(void*, MThreadRootTask*);

class OPENMAYA_EXPORT MThreadPool {
  public:
    // Takes the pool; each successful init needs one release.
    static MStatus init();
    // Runs func(data, root) and returns when every task it started has finished. Fails without
    // running anything while the pool is not taken.
    static MStatus newParallelRegion(MThreadCallbackFunc func, void* data);
    static MStatus createTask(MThreadFunc func, void* data, MThreadRootTask* root);
    static MStatus executeAndJoin(MThreadRootTask* root);
    // Gives the pool back; more releases than inits change nothing.
    static void release();
};
