// The host's command registry: built-in commands and those plug-ins register.
#pragma once
#include <MArgDatabase.h>
#include <MStatus.h>
#include <functional>
#include <hostsim/Value.h>
#include <map>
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
    // has shown the host's error and fails the command.
    void addBuiltin(const std::string& name, MSyntax syntax,
                    std::function<MStatus(const MArgDatabase&, const MArgList&, Value&)> run);

  private:
    std::map<std::string, CommandEntry> entries_;
};

} // namespace hostsim
