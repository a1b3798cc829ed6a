// Built-in commands read their arguments through the host's argument parser.
#include <hostsim/api/ApiAccess.h>

#include "builtins/CommandHelpers.h"

#include <memory>

namespace hostsim {

void addBuiltin(CommandRegistry& commands, const std::string& name, MSyntax syntax,
                BuiltinRun run) {
    // The syntax and the function are shared, not copied, by the copy of the entry's function
    // that every run takes.
    struct Builtin {
        MSyntax syntax;
        BuiltinRun run;
    };
    auto builtin = std::make_shared<const Builtin>(Builtin{std::move(syntax), std::move(run)});
    CommandEntry entry;
    entry.name = name;
    entry.run = [builtin](std::vector<ArgItem> items, Value& result) -> MStatus {
        MArgList args;
        setArgItems(args, std::move(items));
        MStatus status;
        MArgDatabase db(builtin->syntax, args, &status);
        if (!status)
            return status;
        return builtin->run(db, args, result);
    };
    commands.remove(name);
    commands.add(std::move(entry));
}

void addBuiltins(Host& host, std::span<const BuiltinCommand> commands) {
    for (const BuiltinCommand& command : commands)
        addBuiltin(host.commands(), command.name, command.syntax(),
                   [&host, run = command.run](const MArgDatabase& db, const MArgList&,
                                              Value& result) { return run(host, db, result); });
}

} // namespace hostsim
