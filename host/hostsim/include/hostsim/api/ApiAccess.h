// The stand-in host's way into the private parts of the API classes, through the one struct
// they name as friend: the values behind an argument list, the flags of a syntax, a command's
// syntax and parsed arguments; the objects behind handles, plugs, DAG paths and function sets;
// the view behind an M3dView, the events it delivers, what a tool context shows and the
// cursors' shapes. Plug-ins never include this header.
#pragma once
#include <M3dView.h>
#include <MArgList.h>
#include <MArgParser.h>
#include <MCursor.h>
#include <MDagPath.h>
#include <MEvent.h>
#include <MFnBase.h>
#include <MFrameContext.h>
#include <MObject.h>
#include <MPlug.h>
#include <MPxCommand.h>
#include <MPxContext.h>
#include <MPxContextCommand.h>
#include <MString.h>
#include <MSyntax.h>
#include <MUIDrawManager.h>
#include <hostsim/base/Commands.h>
#include <hostsim/base/HostObject.h>
#include <hostsim/base/Value.h>

#include <map>
#include <memory>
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

// A cursor: the name of one of the host's own, or a bitmap with its mask and hot spot.
struct CursorShape {
    std::string hostName; // empty for a bitmap cursor
    short width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<unsigned char> bits, mask; // xbm rows of (width + 7) / 8 bytes

    bool operator==(const CursorShape&) const = default;
};

// What the host shows of a tool context.
struct ContextState {
    ContextState();
    MCursor cursor;
    MString help;
    MString images[3];
    MString title;
    bool marquee = false;
    short marqueeX = 0, marqueeY = 0;
};

struct ApiAccess {
    // Arguments, syntaxes and parsers.
    static std::vector<ArgItem>& items(MArgList& args) { return args.items_->items; }
    static const std::vector<ArgItem>& items(const MArgList& args) { return args.items_->items; }

    static const SyntaxState& syntax(const MSyntax& syntax) { return *syntax.state_; }

    static MSyntax& syntax(MPxCommand& command) { return *command.syntax_; }
    static MSyntax& syntax(MPxContextCommand& command) { return command.state_->syntax; }
    static MArgParser& parser(MPxContextCommand& command) { return command.state_->parser; }

    // Handles, plugs, DAG paths and function sets.
    static MObject object(std::shared_ptr<HostObject> object) { return MObject(std::move(object)); }
    static const std::shared_ptr<HostObject>& hostObject(const MObject& object) {
        return object.obj_;
    }
    static MPlug plug(const MObject& node, const std::string& path) { return MPlug(node, path); }
    static const std::string& plugPath(const MPlug& plug) { return plug.path_; }
    static MDagPath dagPath(const MObject& node) { return MDagPath(node); }
    static const MObject& attached(const MFnBase& fn) { return fn.object_; }
    static void attach(MFnBase& fn, const MObject& object) { fn.object_ = object; }

    // Views, events, tool contexts and cursors.
    static M3dView view(std::shared_ptr<ViewState> state) {
        M3dView v;
        v.state_ = std::move(state);
        return v;
    }
    static const std::shared_ptr<ViewState>& state(const M3dView& view) { return view.state_; }

    // An event as the host delivers it; modifiers are MEvent::ModifierType bits.
    static MEvent event(short x, short y, MEvent::MouseButtonType button, unsigned int modifiers) {
        MEvent e;
        e.x_ = x;
        e.y_ = y;
        e.button_ = button;
        e.modifiers_ = modifiers;
        return e;
    }

    static ContextState& state(MPxContext& context) { return *context.state_; }
    static const ContextState& state(const MPxContext& context) { return *context.state_; }
    static MStatus setHelpString(MPxContext& context, const MString& text) {
        return context.setHelpString(text);
    }

    static const CursorShape& shape(const MCursor& cursor) { return *cursor.shape_; }
    static MCursor hostCursor(const char* name) {
        return MCursor(new CursorShape{name, 0, 0, 0, 0, {}, {}});
    }

#if MAYA_API_VERSION >= 201400
    // Runs f with the draw manager and frame context of one Viewport 2.0 event.
    template <class F> static void viewportEvent(F&& f) {
        MHWRender::MUIDrawManager drawManager;
        MHWRender::MFrameContext frame;
        f(drawManager, static_cast<const MHWRender::MFrameContext&>(frame));
    }
#endif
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

// The handle of a host object (a null handle for none).
inline MObject toMObject(std::shared_ptr<HostObject> object) {
    return ApiAccess::object(std::move(object));
}
// The host object behind a handle (null for a null handle).
inline const std::shared_ptr<HostObject>& hostObject(const MObject& object) {
    return ApiAccess::hostObject(object);
}
// The plug of one attribute path ("target[0].targetWeight") of a node.
inline MPlug makePlug(const MObject& node, const std::string& path) {
    return ApiAccess::plug(node, path);
}
// The long-name attribute path inside the node of a plug.
inline const std::string& plugPath(const MPlug& plug) {
    return ApiAccess::plugPath(plug);
}

// The path of a DAG node from the world.
inline MDagPath makeDagPath(const MObject& node) {
    return ApiAccess::dagPath(node);
}
// The object a function set works on, and attaching one without the set's checks.
inline const MObject& attachedObject(const MFnBase& fn) {
    return ApiAccess::attached(fn);
}
inline void attachObject(MFnBase& fn, const MObject& object) {
    ApiAccess::attach(fn, object);
}

// Short forms for the tests and the runner.
inline const ContextState& shown(const MPxContext& context) {
    return ApiAccess::state(context);
}
inline const CursorShape& cursorShape(const MCursor& cursor) {
    return ApiAccess::shape(cursor);
}

} // namespace hostsim
