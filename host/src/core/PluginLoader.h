// Loads plug-in libraries, calls their entry points and unloads them cleanly.
#pragma once
#include <MObject.h>
#include <MStatus.h>
#include <functional>
#include <hostsim/base/HostObject.h>
#include <memory>
#include <string>
#include <vector>

namespace hostsim {

// The MObject a plug-in's entry points receive.
class PluginObject : public HostObject {
  public:
    MFn::Type type() const override { return MFn::kPlugin; }
    std::string name;      // file name without extension, e.g. lensPeek_2016ex2x64
    std::string shortName; // the name without the host suffix, e.g. lensPeek
    std::string path;      // absolute path of the library
    std::string vendor = "Unknown";
    std::string version = "Unknown";
};

// A library is never closed while plug-in code is on the stack: the host marks each call into
// plug-in code (commands, callbacks, tool handlers, entry points, context destructors), and an
// unload asked for meanwhile, or the host's exit, waits until the outermost of those calls has
// returned. A load of a plug-in whose unload waits is queued behind it, so "unload, then load
// again" keeps its order.
class PluginLoader {
  public:
    ~PluginLoader();
    MStatus load(const std::string& nameOrPath, const std::vector<std::string>& searchPath,
                 std::string* loadedName);
    MStatus unload(const std::string& name);
    void unloadAll();
    bool isLoaded(const std::string& name) const;
    std::vector<std::string> names() const;

    // Run before a plug-in library is closed, with the plug-in's name: host layers drop the
    // objects the plug-in made (contexts) while its code is still there.
    void addUnloadHook(std::function<void(const std::string&)> hook) {
        hooks_.push_back(std::move(hook));
    }

    // Whether plug-in code is running: a call into it has not returned yet.
    bool pluginCodeRunning() const { return pluginCalls_ > 0; }
    // Runs the work at once when no plug-in code is running, else when the outermost call into
    // plug-in code returns.
    void whenNoPluginCodeRuns(std::function<void()> work);

    // Marks one call into plug-in code for as long as it lives.
    class Call {
      public:
        explicit Call(PluginLoader& loader) : loader_(loader) { ++loader_.pluginCalls_; }
        ~Call() { loader_.leaveCall(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

      private:
        PluginLoader& loader_;
    };

  private:
    struct Loaded {
        std::shared_ptr<PluginObject> object;
        void* handle = nullptr;
        const void* base = nullptr;
        MStatus (*initialize)(MObject) = nullptr;
        MStatus (*uninitialize)(MObject) = nullptr;
        bool unloading = false; // uninitializePlugin is running
    };
    std::string resolve(const std::string& nameOrPath,
                        const std::vector<std::string>& searchPath) const;
    // The steps of a load: a plug-in loaded already (or whose unload waits), opening the
    // library and checking its exports, calling initializePlugin.
    bool loadAgainOrQueue(const std::string& path, const std::string& stem,
                          const std::vector<std::string>& searchPath);
    bool open(const std::string& path, const std::string& stem, Loaded& plugin);
    bool initialize(const Loaded& plugin, const std::string& stem);
    void close(Loaded& plugin);
    Loaded* find(const std::string& name);
    bool unloadWaits(const std::string& name) const;
    void leaveCall();
    void runDeferred();

    std::vector<Loaded> loaded_;
    std::vector<std::function<void(const std::string&)>> hooks_;
    int pluginCalls_ = 0;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::string> waitingUnloads_; // names of loaded plug-ins whose unload waits
    bool runningDeferred_ = false;
};

// Marks a call into plug-in code of the host's plug-ins (see PluginLoader).
class PluginCall {
  public:
    PluginCall();

  private:
    PluginLoader::Call call_;
};

} // namespace hostsim
