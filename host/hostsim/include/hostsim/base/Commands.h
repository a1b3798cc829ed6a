// The host's command registry: built-in commands and those plug-ins register.
#pragma once
#include <MStatus.h>
#include <deque>
#include <functional>
#include <hostsim/base/Value.h>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

// One argument of a command run, as the language hands it over.
struct ArgItem {
    Value value;
    bool flagWord = false; // an unquoted -word in command syntax
};

// One command run: arguments in, result out. The command shows its own errors. (The API
// classes hand the arguments on to plug-in and built-in code as an MArgList.)
using CommandFunction = std::function<MStatus(std::vector<ArgItem> args, Value& result)>;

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
