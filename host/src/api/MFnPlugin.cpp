// Plug-in registration: commands made by the plug-in's creators, owned by the plug-in.
// The stand-in host defines neither the version text nor the entry points of a plug-in.
#define MNoVersionString
#define MNoPluginEntry
#include "base/Utf8Path.h"
#include <MFnPlugin.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

#include "api/CommandSyntax.h"
#include "api/ContextCommand.h"
#include "core/PluginLoader.h"

#include <filesystem>
#include <memory>

namespace {
// Gives null for any object that is not a plug-in record, and every method here treats that as
// failure.
hostsim::PluginObject* pluginOf(const MObject& object) {
    return dynamic_cast<hostsim::PluginObject*>(hostsim::hostObject(object).get());
}

// Registers a command the plug-in owns; makeRun gives what a run of it does.
template <typename MakeRun>
MStatus addPluginCommand(const MObject& plugin, const MString& name, MCreatorFunction creator,
                         bool contextCommand, MakeRun makeRun) {
    auto* p = pluginOf(plugin);
    // A missing creator or an empty name is refused before anything is registered.
    if (!p || !creator || name.length() == 0)
        return MS::kInvalidParameter;
    hostsim::CommandEntry entry;
    entry.name = name.asChar();
    entry.owner = p->name;
    entry.contextCommand = contextCommand;
    // makeRun is called after name, owner and kind are filled in, because a context command's run
    // copies the name and owner out of the entry before the entry is moved into the registry.
    entry.run = makeRun(entry);
    return hostsim::Host::instance().commands().add(std::move(entry));
}

// Removes a command the plug-in registered, of the same sort (context command or not).
MStatus removePluginCommand(const MObject& plugin, const MString& name, bool contextCommand) {
    auto* p = pluginOf(plugin);
    auto& commands = hostsim::Host::instance().commands();
    const auto* entry = commands.find(name.asChar());
    // A plug-in may remove only commands it owns and only of the kind the call is for.
    // deregisterCommand therefore cannot remove a context command or another plug-in's command.
    if (!p || !entry || entry->owner != p->name || entry->contextCommand != contextCommand)
        return MS::kFailure;
    return commands.remove(name.asChar());
}
} // namespace

MFnPlugin::MFnPlugin(MObject& plugin, const char* vendor, const char* version, const char*,
                     MStatus* status)
    : plugin_(std::move(plugin)) {
    auto* p = pluginOf(plugin_);
    if (status)
        *status = p ? MS::kSuccess : MS::kInvalidParameter;
    if (!p)
        return;
    // The text Unknown counts as no value and leaves what the plug-in record already holds.
    if (vendor && std::string(vendor) != "Unknown")
        p->vendor = vendor;
    if (version && std::string(version) != "Unknown")
        p->version = version;
}

MFnPlugin::~MFnPlugin() = default;

MStatus MFnPlugin::registerCommand(const MString& name, MCreatorFunction creator,
                                   MCreateSyntaxFunction syntaxCreator) {
    return addPluginCommand(plugin_, name, creator, false, [&](const hostsim::CommandEntry&) {
        // The outer lambda holds creator and syntaxCreator by reference, so the run copies them,
        // since it is called long after this function returns.
        return [creator, syntaxCreator](std::vector<hostsim::ArgItem> items,
                                        hostsim::Value&) -> MStatus {
            MArgList args;
            hostsim::setArgItems(args, std::move(items));
            hostsim::PluginCall call; // outlives the command object, which is plug-in code too
            // A fresh command object is made for each run and deleted by unique_ptr when doIt
            // returns. A null from the creator fails the run.
            std::unique_ptr<MPxCommand> command(static_cast<MPxCommand*>(creator()));
            if (!command)
                return MS::kFailure;
            // Without a syntax creator the command gets a default MSyntax.
            hostsim::setCommandSyntax(*command, syntaxCreator ? syntaxCreator() : MSyntax());
            // The result Value is left untouched; only the status comes back.
            return command->doIt(args);
        };
    });
}

MStatus MFnPlugin::deregisterCommand(const MString& name) {
    return removePluginCommand(plugin_, name, false);
}

// A context command: each run makes a context or edits or queries one (see
// hostsim::runContextCommand).
MStatus MFnPlugin::registerContextCommand(const MString& name, MCreatorFunction creator) {
    return addPluginCommand(
        plugin_, name, creator, true, [creator](const hostsim::CommandEntry& entry) {
            // Each run hands the command name, the owning plug-in and the creator to
            // runContextCommand, which fills the result.
            return [command = entry.name, owner = entry.owner, creator](
                       std::vector<hostsim::ArgItem> items, hostsim::Value& result) -> MStatus {
                MArgList args;
                hostsim::setArgItems(args, std::move(items));
                hostsim::PluginCall call;
                return hostsim::runContextCommand(command, owner, creator, args, result);
            };
        });
}

MStatus MFnPlugin::deregisterContextCommand(const MString& name) {
    return removePluginCommand(plugin_, name, true);
}

MString MFnPlugin::loadPath(MStatus* status) const {
    auto* p = pluginOf(plugin_);
    if (status)
        *status = p ? MS::kSuccess : MS::kFailure;
    if (!p)
        return MString();
    // Gives the folder that holds the plug-in file, so /p/plug-ins/x.so gives /p/plug-ins.
    return hostsim::toMString(hostsim::utf8Text(hostsim::utf8Path(p->path).parent_path()));
}

MString MFnPlugin::vendor() const {
    auto* p = pluginOf(plugin_);
    // vendor, version and name each give an empty string when the object is not a plug-in.
    return p ? hostsim::toMString(p->vendor) : MString();
}
MString MFnPlugin::version() const {
    auto* p = pluginOf(plugin_);
    return p ? hostsim::toMString(p->version) : MString();
}
MString MFnPlugin::name() const {
    auto* p = pluginOf(plugin_);
    return p ? hostsim::toMString(p->name) : MString();
}
