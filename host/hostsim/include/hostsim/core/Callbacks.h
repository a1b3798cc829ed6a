// Registered host callbacks by id. Host layers add their own kinds of messages here.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <functional>
#include <hostsim/base/HostObject.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace hostsim {

struct CallbackEntry {
    std::string topic;        // "scene:<n>", "event:idle", "node:attributeChanged", ...
    ObjectHandle node;        // the node of a per-node callback, else null
    void* function = nullptr; // the plug-in function, to find what an unloaded library left
    void* clientData = nullptr;
    std::function<void(void* args)>
        invoke; // calls the plug-in function with the message's arguments
};

class OPENMAYA_EXPORT Callbacks {
  public:
    MCallbackId add(CallbackEntry entry);
    MStatus remove(MCallbackId id);
    bool contains(MCallbackId id) const { return entries_.count(id) != 0; }
    // Ids registered under a topic, in registration order.
    std::vector<MCallbackId> idsFor(const std::string& topic) const;
    std::vector<MCallbackId> idsForNode(const ObjectHandle& node) const;
    // Calls every callback of the topic that is still registered when its turn comes.
    void fire(const std::string& topic, void* args = nullptr);
    void fireForNode(const std::string& topic, const ObjectHandle& node, void* args = nullptr);
    // Removes the callbacks whose function lies in the loaded module with this base address
    // (what an unloading plug-in left behind) and says how many there were.
    std::size_t removeFunctionsOfModule(const void* moduleBase);
    std::size_t size() const { return entries_.size(); }
    void clear() {
        entries_.clear();
        refused_.clear();
    }
    // Test aid: registrations under a refused topic fail (add gives 0) until allowed again.
    void refuse(const std::string& topic, bool on = true) {
        if (on)
            refused_.insert(topic);
        else
            refused_.erase(topic);
    }
    // Removals asked for with an id that was not registered (any more), since start.
    std::size_t failedRemovals() const { return failedRemovals_; }

  private:
    std::map<MCallbackId, CallbackEntry> entries_;
    MCallbackId next_ = 1;
    std::set<std::string> refused_;
    std::size_t failedRemovals_ = 0;
};

} // namespace hostsim
