// The commands a plug-in registers at load and deregisters at unload, as one list.
#pragma once
#include <MFnPlugin.h>
#include <MStatus.h>
#include <MString.h>

#include <span>

// A command of the plug-in: its name and creator, and the syntax of a plain command. A context
// command is registered as one and has no syntax function.
struct PluginCommand {
    enum class Kind { Plain, Context };
    const char* name;
    MCreatorFunction creator;
    MCreateSyntaxFunction syntax = nullptr;
    Kind kind = Kind::Plain;
};

// Registers the commands in list order; each failure is shown with `failureText` and the later
// commands are still registered. Gives the first failure, or success.
inline MStatus registerCommands(MFnPlugin& plugin, std::span<const PluginCommand> commands,
                                const char* failureText) {
    MStatus first = MS::kSuccess;
    for (const PluginCommand& c : commands) {
        MStatus status = c.kind == PluginCommand::Kind::Context
                             ? plugin.registerContextCommand(c.name, c.creator)
                             : plugin.registerCommand(c.name, c.creator, c.syntax);
        if (!status) {
            status.perror(failureText);
            if (first)
                first = status;
        }
    }
    return first;
}

// Deregisters the commands in the mirror of list order; each failure is shown with `failureText`
// and the earlier commands are still deregistered. Gives the first failure, or success.
inline MStatus deregisterCommands(MFnPlugin& plugin, std::span<const PluginCommand> commands,
                                  const char* failureText) {
    MStatus first = MS::kSuccess;
    for (auto c = commands.rbegin(); c != commands.rend(); ++c) {
        MStatus status = c->kind == PluginCommand::Kind::Context
                             ? plugin.deregisterContextCommand(c->name)
                             : plugin.deregisterCommand(c->name);
        if (!status) {
            status.perror(failureText);
            if (first)
                first = status;
        }
    }
    return first;
}
