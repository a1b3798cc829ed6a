// Registered callbacks and their delivery.
#include <hostsim/core/Callbacks.h>
#include <hostsim/core/Host.h>

#include "ModuleOfAddress.h"
#include "PluginLoader.h"

namespace hostsim {

// A refusal, whether off the main thread or for a topic in refused_, returns 0 and stores nothing.
MCallbackId Callbacks::add(CallbackEntry entry) {
    if (Host::refusedOffMainThread(("callback registration \"" + entry.topic + "\"").c_str()))
        return 0;
    if (refused_.count(entry.topic))
        return 0;
    // Ids come from a counter that only goes up, so an id that has been removed is not handed out
    // again.
    MCallbackId id = next_++;
    entries_.emplace(id, std::move(entry));
    return id;
}

MStatus Callbacks::remove(MCallbackId id) {
    if (Host::refusedOffMainThread("callback removal"))
        return MS::kFailure;
    if (entries_.erase(id))
        return MS::kSuccess;
    // Counts removals of ids that are not registered, such as a second removal of the same id.
    ++failedRemovals_;
    return MS::kFailure;
}

std::vector<MCallbackId> Callbacks::idsFor(const std::string& topic) const {
    std::vector<MCallbackId> ids;
    for (const auto& [id, e] : entries_)
        if (e.topic == topic)
            ids.push_back(id);
    return ids;
}

std::vector<MCallbackId> Callbacks::idsForNode(const ObjectHandle& node) const {
    std::vector<MCallbackId> ids;
    for (const auto& [id, e] : entries_)
        if (node && e.node == node)
            ids.push_back(id);
    return ids;
}

namespace {
void deliver(std::function<void(void*)> invoke, void* args) {
    // The PluginCall lives for the whole invoke, so the plug-in loader counts plug-in code as
    // running and holds back unloads asked for inside the callback until it returns.
    PluginCall call;
    try {
        invoke(args);
    } catch (const std::exception& e) {
        Host::instance().output().write(OutputKind::Error,
                                        std::string("A callback failed: ") + e.what());
    }
}
} // namespace

void Callbacks::fire(const std::string& topic, void* args) {
    // The ids are taken up front because callbacks may add or remove entries; an entry added
    // during this loop is not called until the next fire.
    for (MCallbackId id : idsFor(topic)) {
        auto it = entries_.find(id); // an earlier callback may have removed this one
        if (it == entries_.end())
            continue;
        deliver(it->second.invoke, args); // a copy: the callback may remove itself
    }
}

void Callbacks::fireForNode(const std::string& topic, const ObjectHandle& node, void* args) {
    for (MCallbackId id : idsFor(topic)) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.node != node)
            continue;
        deliver(it->second.invoke, args);
    }
}

std::size_t Callbacks::removeFunctionsOfModule(const void* moduleBase) {
    std::size_t removed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Entries with no function are never removed here; the others go when their function's
        // library base matches moduleBase.
        bool inModule = it->second.function && moduleBaseOf(it->second.function) == moduleBase;
        if (inModule) {
            it = entries_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

std::string sceneTopic(MSceneMessage::Message message) {
    return "scene:" + std::to_string(static_cast<int>(message));
}
std::string eventTopic(const std::string& event) {
    return "event:" + event;
}

} // namespace hostsim
