// The command registry.
#include <hostsim/Commands.h>

#include <memory>

namespace hostsim {

// An empty name or one already registered is refused, so the first registration of a name stays.
MStatus CommandRegistry::add(CommandEntry entry) {
    if (entry.name.empty() || entries_.count(entry.name))
        return MS::kFailure;
    // The key is copied before entry is moved from, so it never reads a moved-from name.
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

// Unlike add, this replaces any entry of the same name and leaves the entry's owner at its
// default.
void CommandRegistry::addBuiltin(
    const std::string& name, MSyntax syntax,
    std::function<MStatus(const MArgDatabase&, const MArgList&, Value&)> run) {
    // The syntax and the function are shared, not copied, by the copy of the entry's function
    // that every run takes.
    struct Builtin {
        MSyntax syntax;
        std::function<MStatus(const MArgDatabase&, const MArgList&, Value&)> run;
    };
    auto builtin = std::make_shared<const Builtin>(Builtin{std::move(syntax), std::move(run)});
    CommandEntry entry;
    entry.name = name;
    entry.run = [builtin](const MArgList& args, Value& result) -> MStatus {
        MStatus status;
        // The argument list is parsed against the syntax on every run; a parse failure returns its
        // status without calling run.
        MArgDatabase db(builtin->syntax, args, &status);
        if (!status)
            return status;
        return builtin->run(db, args, result);
    };
    entries_[name] = std::move(entry);
}

} // namespace hostsim
