// Plug-in registration: commands made by the plug-in's creators, owned by the plug-in.
#include <MFnPlugin.h>
#include <hostsim/Host.h>
#include <hostsim/Tools.h>

#include "core/PluginLoader.h"

#include <filesystem>
#include <memory>

namespace hostsim {
void setCommandSyntax(MPxCommand& command, const MSyntax& syntax);
}

namespace {
hostsim::PluginObject* pluginOf(const MObject& object) {
    return dynamic_cast<hostsim::PluginObject*>(object.object().get());
}
} // namespace

MFnPlugin::MFnPlugin(MObject plugin, const char* vendor, const char* version, const char*,
                     MStatus* status)
    : plugin_(std::move(plugin)) {
    auto* p = pluginOf(plugin_);
    if (status)
        *status = p ? MS::kSuccess : MS::kInvalidParameter;
    if (!p)
        return;
    if (vendor && std::string(vendor) != "Unknown")
        p->vendor = vendor;
    if (version && std::string(version) != "Unknown")
        p->version = version;
}

MFnPlugin::~MFnPlugin() = default;

MStatus MFnPlugin::registerCommand(const MString& name, MCreatorFunction creator,
                                   MCreateSyntaxFunction syntaxCreator) {
    auto* p = pluginOf(plugin_);
    if (!p || !creator || name.length() == 0)
        return MS::kInvalidParameter;
    hostsim::CommandEntry entry;
    entry.name = name.asChar();
    entry.owner = p->name;
    entry.run = [creator, syntaxCreator](const MArgList& args, hostsim::Value&) -> MStatus {
        std::unique_ptr<MPxCommand> command(static_cast<MPxCommand*>(creator()));
        if (!command)
            return MS::kFailure;
        hostsim::setCommandSyntax(*command, syntaxCreator ? syntaxCreator() : MSyntax());
        return command->doIt(args);
    };
    return hostsim::Host::instance().commands().add(std::move(entry));
}

MStatus MFnPlugin::deregisterCommand(const MString& name) {
    auto* p = pluginOf(plugin_);
    auto& commands = hostsim::Host::instance().commands();
    const auto* entry = commands.find(name.asChar());
    if (!p || !entry || entry->owner != p->name || entry->contextCommand)
        return MS::kFailure;
    return commands.remove(name.asChar());
}

// A context command: each run makes a context or edits or queries one (see hostsim::Tools).
MStatus MFnPlugin::registerContextCommand(const MString& name, MCreatorFunction creator) {
    auto* p = pluginOf(plugin_);
    if (!p || !creator || name.length() == 0)
        return MS::kInvalidParameter;
    hostsim::CommandEntry entry;
    entry.name = name.asChar();
    entry.owner = p->name;
    entry.contextCommand = true;
    entry.run = [command = entry.name, owner = p->name,
                 creator](const MArgList& args, hostsim::Value& result) -> MStatus {
        return hostsim::Tools::instance().runContextCommand(command, owner, creator, args, result);
    };
    return hostsim::Host::instance().commands().add(std::move(entry));
}

MStatus MFnPlugin::deregisterContextCommand(const MString& name) {
    auto* p = pluginOf(plugin_);
    auto& commands = hostsim::Host::instance().commands();
    const auto* entry = commands.find(name.asChar());
    if (!p || !entry || entry->owner != p->name || !entry->contextCommand)
        return MS::kFailure;
    return commands.remove(name.asChar());
}

MString MFnPlugin::loadPath(MStatus* status) const {
    auto* p = pluginOf(plugin_);
    if (status)
        *status = p ? MS::kSuccess : MS::kFailure;
    if (!p)
        return MString();
    return MString(std::filesystem::path(p->path).parent_path().string());
}

MString MFnPlugin::vendor() const {
    auto* p = pluginOf(plugin_);
    return p ? MString(p->vendor) : MString();
}
MString MFnPlugin::version() const {
    auto* p = pluginOf(plugin_);
    return p ? MString(p->version) : MString();
}
MString MFnPlugin::name() const {
    auto* p = pluginOf(plugin_);
    return p ? MString(p->name) : MString();
}
