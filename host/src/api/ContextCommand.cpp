// Context commands: the host's flags (edit, query, the context's name) behind the command's own,
// the context made on creation, and the command object's edit and query of it later.
#include <MArgParser.h>
#include <MPxContext.h>
#include <MPxContextCommand.h>
#include <MString.h>
#include <MStringArray.h>
#include <MSyntax.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Tools.h>
#include <hostsim/core/Host.h>

#include "api/ContextCommand.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace hostsim {
namespace {

MStatus fail(const std::string& text) {
    Host::instance().output().write(OutputKind::Error, text);
    return MS::kFailure;
}

// The command's own flags behind the host's: edit, query and the context name as object.
bool buildSyntax(MPxContextCommand& command) {
    MSyntax& syntax = ApiAccess::syntax(command);
    syntax = MSyntax();
    syntax.enableEdit(true);
    syntax.enableQuery(true);
    syntax.setObjectType(MSyntax::kStringObjects, 0, 1);
    return static_cast<bool>(command.appendSyntax());
}

bool validContextName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

} // namespace

MStatus runContextCommand(const std::string& command, const std::string& owner, void* (*creator)(),
                          const MArgList& args, Value& result) {
    Tools& tools = Tools::instance();
    std::unique_ptr<MPxContextCommand> maker(static_cast<MPxContextCommand*>(creator()));
    if (!maker)
        return fail(command + ": the context command could not be made.");
    if (!buildSyntax(*maker))
        return fail(command + ": the command's flags could not be defined.");
    MStatus status;
    MArgParser parser(ApiAccess::syntax(*maker), args, &status);
    if (!status)
        return status;
    MStringArray objects;
    parser.getObjects(objects);
    std::string name = objects.length() ? objects[0].asChar() : "";

    if (parser.isEdit() || parser.isQuery()) {
        if (name.empty())
            return fail(command + ": edit and query need the name of a context.");
        MPxContextCommand* made = tools.maker(name, command);
        if (!made)
            return fail(command + ": object not found: " + name);
        ApiAccess::parser(*made) = parser;
        MStatus s = parser.isEdit() ? made->doEditFlags() : made->doQueryFlags();
        return s;
    }

    if (!name.empty()) {
        if (!validContextName(name))
            return fail(command + ": \"" + name + "\" is not a valid context name.");
        if (tools.find(name))
            return fail(command + ": the name \"" + name + "\" is not unique.");
    } else {
        for (int n = 1; name.empty() || tools.find(name); ++n)
            name = command + std::to_string(n);
    }
    std::unique_ptr<MPxContext> context(maker->makeObj());
    if (!context)
        return fail(command + ": the context could not be made.");
    MPxContextCommand& made = tools.add(name, command, owner, std::move(maker), std::move(context));
    // Flags given at creation set the new context up like an edit.
    if (parser.numberOfFlagsUsed() > 0) {
        ApiAccess::parser(made) = parser;
        MStatus s = made.doEditFlags();
        if (!s)
            return s;
    }
    result = Value::ofString(name);
    return MS::kSuccess;
}

} // namespace hostsim
