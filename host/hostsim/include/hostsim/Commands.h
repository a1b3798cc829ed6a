// The host's command registry: built-in commands and those plug-ins register.
#pragma once
#include <MArgDatabase.h>
#include <MStatus.h>
#include <deque>
#include <functional>
#include <hostsim/Value.h>
#include <map>
#include <memory>
#include <string>

namespace hostsim {

// One command run: arguments in, result out. The command shows its own errors.
using CommandFunction = std::function<MStatus(const MArgList& args, Value& result)>;

struct CommandEntry {
    std::string name;
    CommandFunction run;
    std::string owner; // the plug-in that registered it; empty for built-in commands
    bool contextCommand = false;
};

class OPENMAYA_EXPORT CommandRegistry {
  public:
    // Fails when a command of that name is registered already.
    MStatus add(CommandEntry entry);
    MStatus remove(const std::string& name);
    const CommandEntry* find(const std::string& name) const;
    std::vector<std::string> namesOwnedBy(const std::string& owner) const;

    // A built-in command whose arguments are parsed against a syntax first; a failed parse
    // has shown the host's error and fails the command. (Inline: the parsing belongs to the
    // built-in commands, the table knows nothing of it.)
    void addBuiltin(const std::string& name, MSyntax syntax,
                    std::function<MStatus(const MArgDatabase&, const MArgList&, Value&)> run) {
        // The syntax and the function are shared, not copied, by the copy of the entry's
        // function that every run takes.
        struct Builtin {
            MSyntax syntax;
            std::function<MStatus(const MArgDatabase&, const MArgList&, Value&)> run;
        };
        auto builtin = std::make_shared<const Builtin>(Builtin{std::move(syntax), std::move(run)});
        CommandEntry entry;
        entry.name = name;
        entry.run = [builtin](const MArgList& args, Value& result) -> MStatus {
            MStatus status;
            MArgDatabase db(builtin->syntax, args, &status);
            if (!status)
                return status;
            return builtin->run(db, args, result);
        };
        entries_[name] = std::move(entry);
    }

    // The result slot of the command being run (MPxCommand::setResult writes here): each run
    // pushes its own slot, so a command run from within another keeps the outer result.
    Value& currentResult();
    void pushResult();
    Value popResult();
    void clearResults();

  private:
    std::map<std::string, CommandEntry> entries_;
    std::deque<Value> results_; // a deque keeps references valid
};

} // namespace hostsim
