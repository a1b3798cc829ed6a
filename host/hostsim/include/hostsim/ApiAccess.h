// The stand-in host's way into the private parts of the API classes: the values behind an
// argument list, and the objects behind handles. Plug-ins never include this header.
#pragma once
#include <MArgList.h>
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
};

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
