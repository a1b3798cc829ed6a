// Tool contexts: made by plug-in context commands, owned here, one of them the active tool
// that receives mouse and key events. Contexts of a plug-in are deleted when it unloads.
#pragma once
#include <MEvent.h>
#include <MPxContext.h>
#include <MPxContextCommand.h>

#include <memory>
#include <string>
#include <vector>

namespace hostsim {

class OPENMAYA_EXPORT Tools {
  public:
    static Tools& instance();

    // Keeps a context that a run of a context command made, with the command object that made
    // it (it edits and queries the context later); gives that command object back.
    MPxContextCommand& add(const std::string& name, const std::string& command,
                           const std::string& owner, std::unique_ptr<MPxContextCommand> maker,
                           std::unique_ptr<MPxContext> context);
    // The command object that made the context of that name with this command, or null.
    MPxContextCommand* maker(const std::string& name, const std::string& command);

    MPxContext* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // Makes a context the active tool (toolOffCleanup on the old one, toolOnSetup on it).
    MStatus setTool(const std::string& name);
    MPxContext* current() const { return current_; }
    std::string currentName() const;

    enum class MouseAction { Press, Drag, Release };
    enum class MouseButton { Left, Middle, Right };
    // Delivers one mouse event of the left or middle button to the active tool (the right button
    // opens the host's own menus and does not reach tools); fails when there is none. The
    // modifiers are MEvent::ModifierType bits. The handler's status is not reported.
    MStatus mouse(MouseAction action, short x, short y, MouseButton button, unsigned int modifiers);
    // The Enter key (completeAction) or the tool's abort (abortAction).
    MStatus completeAction();
    MStatus abortAction();

    // The tool settings' dirty flag: set by MToolsInfo for the current tool only.
    void setSettingsDirty(const MPxContext& context) {
        if (&context == current_)
            settingsDirty_ = true;
    }
    void resetSettingsDirty() { settingsDirty_ = false; }
    bool settingsDirty() const { return settingsDirty_; }

    // Deletes one context (the user's deleteUI -toolContext); fails when there is none.
    MStatus deleteContext(const std::string& name);
    // Deletes the contexts made by the commands of one plug-in, or all of them.
    void deleteContextsOf(const std::string& owner);
    void deleteAll();

  private:
    struct Record {
        std::string name;
        std::string command;
        std::string owner;
        std::unique_ptr<MPxContextCommand> maker; // the command object that made the context
        std::unique_ptr<MPxContext> context;
    };
    Record* findRecord(const std::string& name);
    void deliver(MouseAction action, MEvent& event);
    // Runs one of the active tool's key actions; fails when there is no active tool.
    MStatus runAction(void (MPxContext::*action)());
    void destroy(std::vector<Record>::iterator it);

    std::vector<Record> records_;
    MPxContext* current_ = nullptr;
    bool settingsDirty_ = false;
};

} // namespace hostsim
