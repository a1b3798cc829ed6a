// Loads plug-in libraries, calls their entry points and unloads them cleanly.
#pragma once
#include <MObject.h>
#include <MStatus.h>
#include <functional>
#include <hostsim/HostObject.h>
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

  private:
    struct Loaded {
        std::shared_ptr<PluginObject> object;
        void* handle = nullptr;
        const void* base = nullptr;
        MStatus (*initialize)(MObject) = nullptr;
        MStatus (*uninitialize)(MObject) = nullptr;
    };
    std::string resolve(const std::string& nameOrPath,
                        const std::vector<std::string>& searchPath) const;
    void close(Loaded& plugin);
    Loaded* find(const std::string& name);

    std::vector<Loaded> loaded_;
    std::vector<std::function<void(const std::string&)>> hooks_;
};

} // namespace hostsim
