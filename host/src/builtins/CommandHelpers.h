// Small pieces the built-in commands share.
#pragma once

#include <MArgDatabase.h>
#include <MArgList.h>
#include <MStatus.h>
#include <MString.h>
#include <MStringArray.h>
#include <MSyntax.h>
#include <hostsim/core/Host.h>

#include <functional>
#include <span>
#include <string>

namespace hostsim {

// What a run of a built-in command does with its parsed arguments.
using BuiltinRun = std::function<MStatus(const MArgDatabase&, const MArgList&, Value&)>;

// Registers a built-in command whose arguments are parsed against a syntax first; a failed
// parse has shown the host's error and fails the command.
void addBuiltin(CommandRegistry& commands, const std::string& name, MSyntax syntax, BuiltinRun run);

// A built-in command of a table: its name, the syntax its arguments are parsed against, and
// what a run does with them.
struct BuiltinCommand {
    const char* name;
    MSyntax (*syntax)();
    MStatus (*run)(Host& host, const MArgDatabase& db, Value& result);
};

// Registers each command of a table (see addBuiltin).
void addBuiltins(Host& host, std::span<const BuiltinCommand> commands);

// Reports an error the way a failing built-in does and returns the failure to hand back.
inline MStatus fail(Host& host, const std::string& text) {
    host.output().write(OutputKind::Error, text);
    return MS::kFailure;
}

// Reads the first argument of a flag into value when the flag is set; says whether it is.
template <typename T> bool flagValue(const MArgDatabase& db, const char* flag, T& value) {
    if (!db.isFlagSet(flag))
        return false;
    db.getFlagArgument(flag, 0, value);
    return true;
}

} // namespace hostsim
