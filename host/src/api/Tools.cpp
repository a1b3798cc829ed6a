// Tool contexts: the contexts context commands made, the active tool and the events it receives,
// and deletion when the plug-in that made them unloads.
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Tools.h>
#include <hostsim/core/Host.h>

#include "core/PluginLoader.h"

namespace hostsim {
namespace {

MStatus fail(const std::string& text) {
    Host::instance().output().write(OutputKind::Error, text);
    return MS::kFailure;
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

MPxContextCommand& Tools::add(const std::string& name, const std::string& command,
                              const std::string& owner, std::unique_ptr<MPxContextCommand> maker,
                              std::unique_ptr<MPxContext> context) {
    Record record;
    record.name = name;
    record.command = command;
    record.owner = owner;
    record.context = std::move(context);
    record.maker = std::move(maker);
    records_.push_back(std::move(record));
    return *records_.back().maker;
}

MPxContextCommand* Tools::maker(const std::string& name, const std::string& command) {
    Record* record = findRecord(name);
    return record && record->command == command ? record->maker.get() : nullptr;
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

MStatus Tools::mouse(MouseAction action, short x, short y, MouseButton button,
                     unsigned int modifiers) {
    if (!current_)
        return fail("mouse: there is no active tool.");
    // Only the left and middle buttons reach a tool context; the right one opens the host's
    // own menus.
    if (button == MouseButton::Right)
        return MS::kSuccess;
    MEvent event = ApiAccess::event(
        x, y, button == MouseButton::Left ? MEvent::kLeftMouse : MEvent::kMiddleMouse, modifiers);
    deliver(action, event);
    // The host does not report a handler's status to scripts.
    return MS::kSuccess;
}

void Tools::deliver(MouseAction action, MEvent& event) {
    PluginCall call; // the context's handlers are plug-in code
#if MAYA_API_VERSION >= 201400
    // Viewport 2.0 delivers its events with the draw manager and the frame context.
    ApiAccess::viewportEvent(
        [&](MHWRender::MUIDrawManager& drawManager, const MHWRender::MFrameContext& frame) {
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
        });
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
    return runAction(&MPxContext::completeAction);
}

MStatus Tools::abortAction() {
    return runAction(&MPxContext::abortAction);
}

MStatus Tools::runAction(void (MPxContext::*action)()) {
    PluginCall call; // the context's handlers are plug-in code
    if (!current_)
        return fail("toolKey: there is no active tool.");
    (current_->*action)();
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
