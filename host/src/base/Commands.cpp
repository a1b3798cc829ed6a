// The command registry.
#include <hostsim/base/Commands.h>

namespace hostsim {

MStatus CommandRegistry::add(CommandEntry entry) {
    if (entry.name.empty() || entries_.count(entry.name))
        return MS::kFailure;
    std::string name = entry.name;
    entries_.emplace(name, std::move(entry));
    return MS::kSuccess;
}

MStatus CommandRegistry::remove(const std::string& name) {
    return entries_.erase(name) ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}

const CommandEntry* CommandRegistry::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::namesOwnedBy(const std::string& owner) const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_)
        if (entry.owner == owner)
            names.push_back(name);
    return names;
}

Value& CommandRegistry::currentResult() {
    if (results_.empty())
        results_.emplace_back();
    return results_.back();
}
void CommandRegistry::pushResult() {
    results_.emplace_back();
}
Value CommandRegistry::popResult() {
    if (results_.empty())
        return Value();
    Value v = std::move(results_.back());
    results_.pop_back();
    return v;
}
void CommandRegistry::clearResults() {
    results_.clear();
}

} // namespace hostsim
