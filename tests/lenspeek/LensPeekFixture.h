// Host fixture with the camera tool loaded, a camera "cam1" in a 1000 x 500 view and a tool
// context that is the active tool.
#pragma once
#include "HostFixture.h"

#include <MCursor.h>
#include <MPxContext.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Tools.h>
#include <hostsim/ui/Views.h>

#include <ostream>
#include <string>

inline void PrintTo(const MCursor& cursor, std::ostream* os) {
    const hostsim::CursorShape& shape = hostsim::cursorShape(cursor);
    if (!shape.hostName.empty())
        *os << shape.hostName;
    else
        *os << "bitmap " << shape.width << " x " << shape.height << " at " << shape.hotX << ", "
            << shape.hotY;
}

class LensPeekTest : public HostFixture {
  protected:
    void SetUp() override;

    // The value of a plug, e.g. attr("cam1Shape.postScale").
    double attr(const std::string& plug);
    void setAttr(const std::string& plug, double value);
    // cam1Shape's film roll in radians, as the camera holds it; getAttr and setAttr show and
    // take it in the user's angle unit, degrees.
    double roll();
    void setRoll(double radians);
    // One gesture: press at (x0, y0), one drag to (x1, y1), release there. flags: "-shift",
    // "-ctrl" or both.
    void gesture(const std::string& button, int x0, int y0, int x1, int y1,
                 const std::string& flags = "");
    MPxContext* context(const std::string& name) { return hostsim::Tools::instance().find(name); }
    int refreshes() { return hostsim::Views::instance().active()->refreshCount; }
    std::size_t sceneCallbacks(MSceneMessage::Message message);
    // The cursor a monochrome cursor file next to the plug-in shows, read pixel by pixel.
    static MCursor fileCursor(const std::string& name);
    // Tool contexts of hosts from 2011 on show the host's own cursors and the PNG icon; those
    // of earlier hosts read their cursor files and show the XPM icon.
    static bool hostCursors();
    static MCursor zoomCursor();
    static MCursor zoomInCursor();
    static MCursor zoomOutCursor();
    static MCursor panCursor();
    static MCursor rotateCursor();
    MCursor cursor() { return shown().cursor; }
    // What the host shows of the active tool.
    const hostsim::ContextState& shown() { return hostsim::shown(*context(tool)); }
    void saveAs(const std::string& name);

    std::string tool; // the active context's name
};
