// Tool contexts: creation, edit and query through context commands, the active tool and the
// events it receives, and deletion when the plug-in that made them unloads.
#include <hostsim/Host.h>
#include <hostsim/Tools.h>

#include "core/PluginLoader.h"

#include <algorithm>
#include <cctype>

// Lets the host give a context command its syntax and the parsed arguments of a run.
class HostContextCommandAccess {
  public:
    static void reset(MPxContextCommand& command) { command.syntax_ = MSyntax(); }
    static void setParser(MPxContextCommand& command, const MArgParser& parser) {
        command.parser_ = parser;
    }
};

namespace hostsim {
namespace {

MStatus fail(const std::string& text) {
    Host::instance().output().write(OutputKind::Error, text);
    return MS::kFailure;
}

// The command's own flags behind the host's: edit, query and the context name as object.
bool buildSyntax(MPxContextCommand& command) {
    HostContextCommandAccess::reset(command);
    MSyntax& syntax = command.syntax();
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

Tools& Tools::instance() {
    static Tools* tools = new Tools; // lives for the whole process, like the host
    return *tools;
}

Tools::Record* Tools::findRecord(const std::string& name) {
    for (auto& r : records_)
        if (r.name == name)
            return &r;
    return nullptr;
}

MPxContext* Tools::find(const std::string& name) const {
    for (const auto& r : records_)
        if (r.name == name)
            return r.context.get();
    return nullptr;
}

std::vector<std::string> Tools::names() const {
    std::vector<std::string> r;
    for (const auto& rec : records_)
        r.push_back(rec.name);
    return r;
}

std::string Tools::currentName() const {
    for (const auto& r : records_)
        if (r.context.get() == current_)
            return r.name;
    return "";
}

MStatus Tools::runContextCommand(const std::string& command, const std::string& owner,
                                 MCreatorFunction creator, const MArgList& args, Value& result) {
    std::unique_ptr<MPxContextCommand> maker(static_cast<MPxContextCommand*>(creator()));
    if (!maker)
        return fail(command + ": the context command could not be made.");
    if (!buildSyntax(*maker))
        return fail(command + ": the command's flags could not be defined.");
    MStatus status;
    MArgParser parser(maker->syntax(), args, &status);
    if (!status)
        return status;
    MStringArray objects;
    parser.getObjects(objects);
    std::string name = objects.length() ? objects[0].asChar() : "";

    if (parser.isEdit() || parser.isQuery()) {
        if (name.empty())
            return fail(command + ": edit and query need the name of a context.");
        Record* record = findRecord(name);
        if (!record || record->command != command)
            return fail(command + ": object not found: " + name);
        HostContextCommandAccess::setParser(*record->maker, parser);
        MStatus s = parser.isEdit() ? record->maker->doEditFlags() : record->maker->doQueryFlags();
        return s;
    }

    if (!name.empty()) {
        if (!validContextName(name))
            return fail(command + ": \"" + name + "\" is not a valid context name.");
        if (findRecord(name))
            return fail(command + ": the name \"" + name + "\" is not unique.");
    } else {
        for (int n = 1; name.empty() || findRecord(name); ++n)
            name = command + std::to_string(n);
    }
    MPxContext* context = maker->makeObj();
    if (!context)
        return fail(command + ": the context could not be made.");
    Record record;
    record.name = name;
    record.command = command;
    record.owner = owner;
    record.context.reset(context);
    record.maker = std::move(maker);
    records_.push_back(std::move(record));
    Record& made = records_.back();
    // Flags given at creation set the new context up like an edit.
    if (parser.numberOfFlagsUsed() > 0) {
        HostContextCommandAccess::setParser(*made.maker, parser);
        MStatus s = made.maker->doEditFlags();
        if (!s)
            return s;
    }
    result = Value::ofString(name);
    return MS::kSuccess;
}

MStatus Tools::setTool(const std::string& name) {
    PluginCall call; // the context's handlers are plug-in code
    MPxContext* context = find(name);
    if (!context)
        return fail("setToolTo: object not found: " + name);
    if (current_ && current_ != context)
        current_->toolOffCleanup();
    current_ = context;
    MEvent event;
    context->toolOnSetup(event);
    return MS::kSuccess;
}

MStatus Tools::mouse(MouseAction action, short x, short y, MEvent::MouseButtonType button,
                     unsigned int modifiers) {
    if (!current_)
        return fail("mouse: there is no active tool.");
    // Only the left and middle buttons reach a tool context; the right one opens the host's
    // own menus.
    if (button != MEvent::kLeftMouse && button != MEvent::kMiddleMouse)
        return MS::kSuccess;
    MEvent event(x, y, button, modifiers);
    deliver(action, event);
    // The host does not report a handler's status to scripts.
    return MS::kSuccess;
}

void Tools::deliver(MouseAction action, MEvent& event) {
    PluginCall call; // the context's handlers are plug-in code
#if MAYA_API_VERSION >= 201400
    // Viewport 2.0 delivers its events with the draw manager and the frame context.
    MHWRender::MUIDrawManager drawManager;
    MHWRender::MFrameContext frame;
    switch (action) {
    case MouseAction::Press:
        current_->doPress(event, drawManager, frame);
        break;
    case MouseAction::Drag:
        current_->doDrag(event, drawManager, frame);
        break;
    case MouseAction::Release:
        current_->doRelease(event, drawManager, frame);
        break;
    }
#else
    switch (action) {
    case MouseAction::Press:
        current_->doPress(event);
        break;
    case MouseAction::Drag:
        current_->doDrag(event);
        break;
    case MouseAction::Release:
        current_->doRelease(event);
        break;
    }
#endif
}

MStatus Tools::completeAction() {
    PluginCall call; // the context's handlers are plug-in code
    if (!current_)
        return fail("toolKey: there is no active tool.");
    current_->completeAction();
    return MS::kSuccess;
}

MStatus Tools::abortAction() {
    PluginCall call; // the context's handlers are plug-in code
    if (!current_)
        return fail("toolKey: there is no active tool.");
    current_->abortAction();
    return MS::kSuccess;
}

void Tools::destroy(std::vector<Record>::iterator it) {
    PluginCall call; // the destructors are plug-in code
    if (it->context.get() == current_)
        current_ = nullptr;
    // Take the record out first: the context's destructor may run host code.
    Record record = std::move(*it);
    records_.erase(it);
    record.context.reset();
    record.maker.reset();
}

MStatus Tools::deleteContext(const std::string& name) {
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if (it->name == name) {
            destroy(it);
            return MS::kSuccess;
        }
    }
    return fail("deleteUI: object not found: " + name);
}

void Tools::deleteContextsOf(const std::string& owner) {
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->owner == owner) {
            destroy(it);
            it = records_.begin();
        } else {
            ++it;
        }
    }
}

void Tools::deleteAll() {
    while (!records_.empty())
        destroy(records_.begin());
}

} // namespace hostsim
