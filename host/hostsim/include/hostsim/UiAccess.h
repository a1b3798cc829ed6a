// The stand-in host's way into the private parts of the view and tool classes: the view behind
// an M3dView, the events it delivers, what a tool context shows (cursor, help line, title,
// marquee) and the cursors' shapes. Plug-ins never include this header.
#pragma once
#include <M3dView.h>
#include <MCursor.h>
#include <MEvent.h>
#include <MFrameContext.h>
#include <MPxContext.h>
#include <MString.h>
#include <MUIDrawManager.h>

#include <memory>
#include <string>
#include <vector>

namespace hostsim {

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

struct UiAccess {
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

// Short forms for the tests and the runner.
inline const ContextState& shown(const MPxContext& context) {
    return UiAccess::state(context);
}
inline const CursorShape& cursorShape(const MCursor& cursor) {
    return UiAccess::shape(cursor);
}

} // namespace hostsim
