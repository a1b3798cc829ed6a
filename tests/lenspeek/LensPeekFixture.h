// Host fixture with the camera tool loaded, a camera "cam1" in a 1000 x 500 view and a tool
// context that is the active tool.
#pragma once
#include "HostFixture.h"

#include <MCursor.h>
#include <MPxContext.h>
#include <hostsim/Tools.h>
#include <hostsim/Views.h>

#include <ostream>
#include <string>

inline void PrintTo(const MCursor& cursor, std::ostream* os) {
    *os << cursor.name().asChar() << (cursor.fromFile() ? " (file)" : "");
}

class LensPeekTest : public HostFixture {
  protected:
    void SetUp() override;

    // The value of a plug, e.g. attr("cam1Shape.postScale").
    double attr(const std::string& plug);
    void setAttr(const std::string& plug, double value);
    // One gesture: press at (x0, y0), one drag to (x1, y1), release there. flags: "-shift",
    // "-ctrl" or both.
    void gesture(const std::string& button, int x0, int y0, int x1, int y1,
                 const std::string& flags = "");
    MPxContext* context(const std::string& name) { return hostsim::Tools::instance().find(name); }
    int refreshes() { return hostsim::Views::instance().active()->refreshCount; }
    std::size_t sceneCallbacks(MSceneMessage::Message message);
    // Tool contexts of hosts from 2011 on show the host's own cursors and the PNG icon; those
    // of earlier hosts read their cursor files and show the XPM icon.
    static bool hostCursors();
    static MCursor zoomCursor();
    static MCursor zoomInCursor();
    static MCursor zoomOutCursor();
    static MCursor panCursor();
    static MCursor rotateCursor();
    MCursor cursor() { return context(tool)->cursor(); }
    void saveAs(const std::string& name);

    std::string tool; // the active context's name
};
