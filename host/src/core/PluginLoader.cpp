// Plug-in loading: resolve, open, check the API version, call the entry points, and on unload
// take back whatever the plug-in left registered before its code goes away.
#include "PluginLoader.h"

#include <MObject.h>
#include <MTypes.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/core/Host.h>

#include "base/Utf8Path.h"
#include "core/ModuleOfAddress.h"
#include "core/PluginLibrary.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace hostsim {
namespace {
void error(const std::string& text) {
    Host::instance().output().write(OutputKind::Error, text);
}
void warning(const std::string& text) {
    Host::instance().output().write(OutputKind::Warning, text);
}

std::string stripSuffix(const std::string& stem) {
    std::string suffix = HOST_PLUGIN_SUFFIX;
    if (stem.size() > suffix.size() &&
        stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        return stem.substr(0, stem.size() - suffix.size());
    return stem;
}
} // namespace

PluginLoader::~PluginLoader() = default;

std::string PluginLoader::resolve(const std::string& nameOrPath,
                                  const std::vector<std::string>& searchPath) const {
    std::error_code ec;
    auto isFile = [&](const fs::path& p) { return fs::is_regular_file(p, ec); };
    auto found = [&](const fs::path& p) { return utf8Text(fs::absolute(p, ec)); };
    const std::string extension = HOST_PLUGIN_EXTENSION;
    bool isPath = nameOrPath.find('/') != std::string::npos;
#if defined(_WIN32)
    isPath = isPath || nameOrPath.find('\\') != std::string::npos;
#endif
    if (isPath) {
        if (isFile(utf8Path(nameOrPath)))
            return found(utf8Path(nameOrPath));
        if (isFile(utf8Path(nameOrPath + extension)))
            return found(utf8Path(nameOrPath + extension));
        return "";
    }
    for (const auto& dir : searchPath) {
        for (const auto& candidate :
             {nameOrPath, nameOrPath + extension, nameOrPath + HOST_PLUGIN_SUFFIX + extension}) {
            fs::path p = utf8Path(dir) / utf8Path(candidate);
            if (isFile(p))
                return found(p);
        }
    }
    return "";
}

PluginLoader::Loaded* PluginLoader::find(const std::string& name) {
    for (auto& p : loaded_)
        if (p.object->name == name || p.object->shortName == name || p.object->path == name)
            return &p;
    return nullptr;
}

bool PluginLoader::isLoaded(const std::string& name) const {
    return const_cast<PluginLoader*>(this)->find(name) != nullptr;
}

std::vector<std::string> PluginLoader::names() const {
    std::vector<std::string> r;
    for (const auto& p : loaded_)
        r.push_back(p.object->name);
    return r;
}

MStatus PluginLoader::load(const std::string& nameOrPath,
                           const std::vector<std::string>& searchPath, std::string* loadedName) {
    std::string path = resolve(nameOrPath, searchPath);
    if (path.empty()) {
        error("Plug-in \"" + nameOrPath + "\" was not found on the plug-in path.");
        return MS::kNotFound;
    }
    std::string stem = utf8Text(utf8Path(path).stem());
    bool loaded = loadAgainOrQueue(path, stem, searchPath);
    if (!loaded) {
        Loaded plugin;
        if (!open(path, stem, plugin))
            return MS::kFailure;
        loaded_.push_back(plugin);
        if (!initialize(plugin, stem))
            return MS::kFailure;
    }
    if (loadedName)
        *loadedName = stem;
    return MS::kSuccess;
}

bool PluginLoader::loadAgainOrQueue(const std::string& path, const std::string& stem,
                                    const std::vector<std::string>& searchPath) {
    Loaded* already = find(path);
    if (!already)
        already = find(stem);
    if (!already)
        return false;
    if (unloadWaits(already->object->name)) {
        // Unloaded and loaded again from inside plug-in code: the load follows the unload.
        deferred_.push_back([this, path, searchPath] { load(path, searchPath, nullptr); });
        return true;
    }
    warning("Plug-in \"" + stem + "\" is already loaded.");
    return true;
}

bool PluginLoader::open(const std::string& path, const std::string& stem, Loaded& plugin) {
    std::string reason;
    void* handle = openPluginLibrary(path, reason);
    if (!handle) {
        error("Unable to load plug-in \"" + stem + "\": " + reason);
        return false;
    }
    auto* apiVersion = static_cast<const char*>(pluginLibrarySymbol(handle, "MApiVersion"));
    // The entry points are C++ functions as the host's SDK declares them; a module that
    // defines them as C functions is accepted too, as the host does.
    using Entry = MStatus (*)(MObject);
    auto entry = [handle](const char* cppName, const char* cName) {
        void* f = pluginLibrarySymbol(handle, cppName);
        return reinterpret_cast<Entry>(f ? f : pluginLibrarySymbol(handle, cName));
    };
    Entry init = entry("_Z16initializePlugin7MObject", "initializePlugin");
    Entry uninit = entry("_Z18uninitializePlugin7MObject", "uninitializePlugin");
    if (!apiVersion || !init || !uninit) {
        error("\"" + stem +
              "\" is not a plug-in: it lacks MApiVersion, initializePlugin or uninitializePlugin.");
        closePluginLibrary(handle);
        return false;
    }
    if (std::string(apiVersion) != HOST_API_VERSION_TEXT) {
        error("Plug-in \"" + stem + "\" was built for API version " + apiVersion +
              "; this host runs " + HOST_API_VERSION_TEXT + ".");
        closePluginLibrary(handle);
        return false;
    }
    plugin.object = std::make_shared<PluginObject>();
    plugin.object->name = stem;
    plugin.object->shortName = stripSuffix(stem);
    // Where the library says it was loaded from, as the plug-in itself would ask.
    plugin.object->path = pluginLibraryFile(handle, path);
    plugin.handle = handle;
    plugin.base = moduleBaseOf(reinterpret_cast<const void*>(init));
    plugin.initialize = init;
    plugin.uninitialize = uninit;
    return true;
}

bool PluginLoader::initialize(const Loaded& plugin, const std::string& stem) {
    // Work that waits for plug-in code to return (an unload asked for by the plug-in's own
    // initializePlugin) runs when this call ends, after the failed load is taken back.
    Call call(*this);
    MStatus status;
    try {
        status = plugin.initialize(hostsim::toMObject(plugin.object));
    } catch (...) {
        status = MS::kFailure;
    }
    if (status)
        return true;
    error("initializePlugin function failed (" + stem + ")");
    // Found again by its library: initializePlugin may have loaded other plug-ins meanwhile.
    auto failed = std::find_if(loaded_.begin(), loaded_.end(),
                               [&](const Loaded& p) { return p.handle == plugin.handle; });
    Loaded done = *failed;
    loaded_.erase(failed);
    close(done);
    return false;
}

bool PluginLoader::unloadWaits(const std::string& name) const {
    return std::find(waitingUnloads_.begin(), waitingUnloads_.end(), name) != waitingUnloads_.end();
}

MStatus PluginLoader::unload(const std::string& name) {
    Loaded* plugin = find(name);
    if (!plugin) {
        error("Plug-in \"" + name + "\" is not loaded.");
        return MS::kFailure;
    }
    std::string loadedName = plugin->object->name;
    // Asked again by its own clean-up: the unload under way carries it out.
    if (plugin->unloading)
        return MS::kSuccess;
    if (pluginCodeRunning()) {
        if (!unloadWaits(loadedName)) {
            waitingUnloads_.push_back(loadedName);
            deferred_.push_back([this, loadedName] {
                std::erase(waitingUnloads_, loadedName);
                if (find(loadedName))
                    unload(loadedName);
            });
        }
        return MS::kSuccess;
    }
    plugin->unloading = true;
    // Work asked for by uninitializePlugin waits until the library is closed.
    Call call(*this);
    MStatus status;
    try {
        status = plugin->uninitialize(hostsim::toMObject(plugin->object));
    } catch (...) {
        status = MS::kFailure;
    }
    // The plug-in is taken out whatever uninitializePlugin said: keeping a library whose
    // clean-up ran half-way would leave the host worse off.
    if (!status)
        error("uninitializePlugin function failed (" + loadedName + ")");
    // Found again: uninitializePlugin may have loaded other plug-ins meanwhile.
    plugin = find(loadedName);
    Loaded done = *plugin;
    loaded_.erase(loaded_.begin() + (plugin - loaded_.data()));
    close(done);
    return status;
}

void PluginLoader::close(Loaded& plugin) {
    const std::string& name = plugin.object->name;
    for (auto& hook : hooks_)
        hook(name);
    Host& host = Host::instance();
    auto commands = host.commands().namesOwnedBy(name);
    for (const auto& c : commands)
        host.commands().remove(c);
    std::size_t callbacks = host.callbacks().removeFunctionsOfModule(plugin.base);
    if (!commands.empty() || callbacks)
        warning("Plug-in \"" + name + "\" left " + std::to_string(commands.size()) +
                " command(s) and " + std::to_string(callbacks) +
                " callback(s) registered; the host removed them.");
    closePluginLibrary(plugin.handle);
}

void PluginLoader::unloadAll() {
    if (pluginCodeRunning()) {
        for (const auto& name : names())
            unload(name); // each waits for the running plug-in code to return
        return;
    }
    while (!loaded_.empty())
        unload(loaded_.back().object->name);
}

void PluginLoader::whenNoPluginCodeRuns(std::function<void()> work) {
    if (pluginCodeRunning())
        deferred_.push_back(std::move(work));
    else
        work();
}

void PluginLoader::leaveCall() {
    if (--pluginCalls_ == 0)
        runDeferred();
}

void PluginLoader::runDeferred() {
    if (runningDeferred_)
        return; // the outer run takes the work added meanwhile
    runningDeferred_ = true;
    while (!deferred_.empty() && !pluginCodeRunning()) {
        std::function<void()> work = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        try {
            work();
        } catch (const std::exception& e) {
            error(std::string("Deferred plug-in work failed: ") + e.what());
        } catch (...) {
            error("Deferred plug-in work failed.");
        }
    }
    runningDeferred_ = false;
}

PluginCall::PluginCall() : call_(Host::instance().plugins()) {}

} // namespace hostsim
