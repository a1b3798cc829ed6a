// The stand-in host's way into the private parts of the API classes: the values behind an
// argument list, the flags of a syntax, a command's syntax and parsed arguments, and the objects
// behind handles. Plug-ins never include this header.
#pragma once
#include <MArgList.h>
#include <MArgParser.h>
#include <MPxCommand.h>
#include <MPxContextCommand.h>
#include <MSyntax.h>
#include <hostsim/Commands.h>
#include <hostsim/Value.h>
#include <map>
#include <string>
#include <vector>

namespace hostsim {

struct ArgItems {
    std::vector<ArgItem> items;
};

// A flag of a syntax, its names without the leading "-".
struct SyntaxFlag {
    std::string shortName;
    std::string longName;
    std::vector<MSyntax::MArgType> args;
    bool multiUse = false;
    bool queryWithArgs = false; // takes its arguments in query mode too
    bool queryArgsOptional = false;
};

// What a syntax holds; shared by its copies.
struct SyntaxState {
    int references = 1;
    std::vector<SyntaxFlag> flags;
    bool query = false;
    bool edit = false;
    MSyntax::MObjectFormat objects = MSyntax::kNone;
    unsigned int minObjects = 0;
    unsigned int maxObjects = 0xffffffffu;

    // The flag with this short or long name (with or without "-"), or null.
    const SyntaxFlag* find(const std::string& name) const;
    SyntaxFlag* find(const std::string& name);
};

// A context command's syntax and the parsed arguments of its running edit or query.
struct ContextCommandState {
    MSyntax syntax;
    MArgParser parser;
};

// What a parse found: the arguments of each flag use, the objects and the mode.
struct ArgParserState {
    std::map<std::string, std::vector<std::vector<Value>>> uses; // by short and long name
    std::map<std::string, std::vector<MSyntax::MArgType>> types;
    std::vector<std::string> order;
    std::vector<Value> objects;
    bool query = false;
    bool edit = false;
    bool parsed = false;
};

struct ApiAccess {
    static std::vector<ArgItem>& items(MArgList& args) { return args.items_->items; }
    static const std::vector<ArgItem>& items(const MArgList& args) { return args.items_->items; }

    static const SyntaxState& syntax(const MSyntax& syntax) { return *syntax.state_; }

    static MSyntax& syntax(MPxCommand& command) { return *command.syntax_; }
    static MSyntax& syntax(MPxContextCommand& command) { return command.state_->syntax; }
    static MArgParser& parser(MPxContextCommand& command) { return command.state_->parser; }
};

inline const SyntaxState& syntaxState(const MSyntax& syntax) {
    return ApiAccess::syntax(syntax);
}

inline std::vector<ArgItem>& argItems(MArgList& args) {
    return ApiAccess::items(args);
}
inline const std::vector<ArgItem>& argItems(const MArgList& args) {
    return ApiAccess::items(args);
}
// Gives an argument list the arguments of a command run.
inline void setArgItems(MArgList& args, std::vector<ArgItem> items) {
    ApiAccess::items(args) = std::move(items);
}

} // namespace hostsim
