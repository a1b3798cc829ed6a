// The camera tool context: construction, the mouse and key handlers, the film-back steps
// (zoom, pan, roll with snapping, box zoom, resets) and the list of modified cameras.
#include "lensPeekContext.h"

#include "CursorSource.h"

#include <MCallbackIdArray.h>
#include <MDagPath.h>
#include <MDagPathArray.h>
#include <MFnCamera.h>
#include <MGlobal.h>
#include <MToolsInfo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

MCallbackIdArray callbackIds;

namespace {

// A host-visible text users' scripts match on: keep it byte for byte.
const char* const kHelpText =
    "LMB drag to zoom in / out, MMB drag to pan around, shift+LMB drag to rotate, shift+MMB "
    "click to reset rotation, ctrl+LMB drag to box zoom in / out,ctrl+MMB click / Enter key to "
    "reset all :P";

// The pi of the roll conversions: the snap steps are computed with this value.
constexpr double kPi = 3.1415926;

// Film-back values are written only when they are numbers: a degenerate drag (no view width,
// a post scale of 0) leaves the camera as it was.
bool isNumber(double v) {
    return std::isfinite(v);
}

} // namespace

lensPeekContext::lensPeekContext()
    : zoomCursor(cursorFromFile("zoom.cur")), zoomInCursor(cursorFromFile("zoomIn.cur")),
      zoomOutCursor(cursorFromFile("zoomOut.cur")), panCursor(cursorFromFile("hand.cur")),
      rotateCursor(cursorFromFile("rotate.cur")) {
    hostVersion = MGlobal::mayaVersion().asInt();
    if (hostVersion >= 2011) {
        useHostCursors();
        setImage("lensPeek_Icon.png", MPxContext::kImage1);
    } else {
        setImage("lensPeek_Icon.xpm", MPxContext::kImage1);
        setCursor(zoomCursor);
    }
    setTitleString("lensPeekTool");
    beforeSaveCallbackId = 0;
    afterNewCallbackId = 0;
    afterOpenCallbackId = 0;
    resetBeforeSave = true;
    setResetBeforeSave(true);
    snap = true;
}

lensPeekContext::~lensPeekContext() {
    removeSceneCallbacks();
}

void lensPeekContext::toolOnSetup(MEvent&) {
    setHelpString(kHelpText);
}

MStatus lensPeekContext::doEnterRegion(MEvent&) {
    return setHelpString(kHelpText);
}

#if MAYA_API_VERSION >= 201400
MStatus lensPeekContext::doPress(MEvent& event, MHWRender::MUIDrawManager&,
                                 const MHWRender::MFrameContext&) {
    return doPress(event);
}
MStatus lensPeekContext::doRelease(MEvent& event, MHWRender::MUIDrawManager&,
                                   const MHWRender::MFrameContext&) {
    return doRelease(event);
}
MStatus lensPeekContext::doDrag(MEvent& event, MHWRender::MUIDrawManager&,
                                const MHWRender::MFrameContext&) {
    return doDrag(event);
}
#endif

#if MAYA_API_VERSION >= 201600
MString lensPeekContext::stringClassName() const {
    return MString("lensPeek");
}
#endif

void lensPeekContext::getClassName(MString& name) const {
    name.set("lensPeek");
}

void lensPeekContext::useHostCursors() {
    if (hostVersion < 2011)
        return;
    zoomCursor = MCursor::doubleCrossHairCursor;
    zoomInCursor = MCursor::doubleCrossHairCursor;
    zoomOutCursor = MCursor::doubleCrossHairCursor;
    panCursor = MCursor::handCursor;
    rotateCursor = MCursor::handCursor;
    setCursor(zoomCursor);
}

void lensPeekContext::markCamera(MDagPath path, bool add) {
    for (unsigned int i = 0; i < modifiedCameras.length(); ++i) {
        if (modifiedCameras[i] == path) {
            if (!add)
                modifiedCameras.remove(i);
            return;
        }
    }
    // A press in a view without a camera leaves an empty path: there is nothing to list.
    if (add && path.isValid())
        modifiedCameras.append(path);
}

MDagPathArray lensPeekContext::getModifiedCameras() const {
    return modifiedCameras;
}

void lensPeekContext::clearModifiedCameras() {
    modifiedCameras.clear();
}

void lensPeekContext::resetCamera(const MDagPath& path) {
    MFnCamera camera(path);
    camera.setPostScale(1.0);
    camera.setFilmTranslateH(0.0);
    camera.setFilmTranslateV(0.0);
    camera.setFilmRollValue(0.0);
    camera.setHorizontalRollPivot(0.0);
    camera.setVerticalRollPivot(0.0);
    camera.setFilmRollOrder(MFnCamera::kRotateTranslate);
}

void lensPeekContext::resetRoll(const MDagPath& path) {
    MFnCamera camera(path);
    camera.setFilmRollValue(0.0);
    camera.setHorizontalRollPivot(0.0);
    camera.setVerticalRollPivot(0.0);
    camera.setFilmRollOrder(MFnCamera::kRotateTranslate);
}

MStatus lensPeekContext::doPress(MEvent& event) {
    MPxContext::doPress(event);
    pressButton = event.mouseButton();
    view = M3dView::active3dView();
    MStatus result = view.getCamera(cameraPath);
    // Without a camera in the view the gesture must not act on the camera of an earlier one.
    if (!result)
        cameraPath = MDagPath();

    MFnCamera camera(cameraPath);
    startFilmTranslateH = camera.filmTranslateH(&result);
    startFilmTranslateV = camera.filmTranslateV(&result);
    startPostScale = camera.postScale(&result);
    startFilmRoll = camera.filmRollValue(&result);

    if (event.isModifierShift()) {
        setCursor(rotateCursor);
        if (pressButton == MEvent::kMiddleMouse) {
            resetRoll(cameraPath);
            view.refresh(false, true);
        }
    } else if (event.isModifierControl()) {
        setCursor(zoomCursor);
        if (pressButton == MEvent::kLeftMouse)
            beginMarquee(event);
        if (pressButton == MEvent::kMiddleMouse) {
            resetCamera(cameraPath);
            view.refresh(false, true);
            markCamera(cameraPath, false);
        }
    } else if (pressButton == MEvent::kMiddleMouse) {
        setCursor(panCursor);
    } else {
        setCursor(zoomCursor);
    }

    event.getPosition(startX, startY);
    return result;
}

MStatus lensPeekContext::doDrag(MEvent& event) {
    MStatus result = MPxContext::doDrag(event);
    markCamera(cameraPath, true);
    event.getPosition(currentX, currentY);
    double dx = static_cast<double>(currentX) - startX;
    double dy = static_cast<double>(currentY) - startY;
    double w = view.portWidth();
    double h = view.portHeight();

    if (event.isModifierShift()) {
        rotateDrag(w, h);
    } else if (event.isModifierControl()) {
        if (startX < currentX)
            setCursor(zoomInCursor);
        else if (startX > currentX)
            setCursor(zoomOutCursor);
        dragMarquee(event);
    } else if (pressButton == MEvent::kLeftMouse) {
        zoomDrag(dx, dy, w);
    } else if (pressButton == MEvent::kMiddleMouse) {
        panDrag(dx, dy, w);
    } else {
        setCursor(zoomInCursor);
    }
    return result;
}

void lensPeekContext::zoomDrag(double dx, double dy, double w) {
    double length = std::sqrt(dx * dx + dy * dy) / w * 2.0 * startPostScale;
    // Mainly horizontal drags go by x, mainly vertical ones by y; a diagonal drag (equal
    // distances, also no distance at all) goes by x like a horizontal one.
    bool zoomIn;
    if (std::fabs(dy) > std::fabs(dx))
        zoomIn = dy < 0;
    else
        zoomIn = dx >= 0;
    double postScale;
    if (zoomIn) {
        setCursor(zoomInCursor);
        postScale = startPostScale + length;
    } else {
        setCursor(zoomOutCursor);
        postScale = startPostScale - length;
        if (postScale <= 0)
            postScale = 0.01;
    }
    if (isNumber(postScale)) {
        MFnCamera camera(cameraPath);
        camera.setPostScale(postScale);
    }
    view.refresh(false, true);
}

void lensPeekContext::panDrag(double dx, double dy, double w) {
    setCursor(panCursor);
    double h = startFilmTranslateH - dx / w * 2.0 / startPostScale;
    double v = startFilmTranslateV - dy / w * 2.0 / startPostScale;
    if (isNumber(h) && isNumber(v)) {
        MFnCamera camera(cameraPath);
        camera.setFilmTranslateH(h);
        camera.setFilmTranslateV(v);
    }
    view.refresh(false, true);
}

bool lensPeekContext::rollAngle(double ax, double ay, double bx, double by, double& angle) {
    double lengths = std::hypot(bx, by) * std::hypot(ax, ay);
    if (!(lengths > 0) || !isNumber(lengths))
        return false;
    // Rounding can put the ratio of parallel or opposite vectors just outside [-1, 1].
    double cosine = std::clamp((ax * bx + ay * by) / lengths, -1.0, 1.0);
    angle = std::acos(cosine);
    if (ax * by - bx * ay > 0)
        angle = -angle;
    return true;
}

void lensPeekContext::rotateDrag(double w, double h) {
    setCursor(rotateCursor);
    double angle = 0;
    // With the press or the pointer at the view centre there is no angle: the event is left.
    if (!rollAngle(startX - w * 0.5, startY - h * 0.5, currentX - w * 0.5, currentY - h * 0.5,
                   angle))
        return;
    double roll = angle + startFilmRoll;
    if (snap)
        roll = snapRoll(roll);
    if (isNumber(roll)) {
        MFnCamera camera(cameraPath);
        camera.setFilmRollValue(roll);
        camera.setFilmRollOrder(MFnCamera::kRotateTranslate);
    }
    view.refresh(false, true);
}

double lensPeekContext::snapRoll(double roll) {
    // The limits are inclusive; the tolerance keeps them so for rolls whose conversion to
    // degrees rounds a hair short of the limit (130 degrees reads back as 129.99999999999997).
    constexpr double kTolerance = 1e-9;
    double d = roll / kPi * 180.0;
    double m90 = std::fmod(d, 90.0);
    double m45 = std::fmod(d, 45.0);
    if (std::fabs(m90) <= 5 + kTolerance)
        d = d - m90;
    else if (std::fabs(m90) >= 85 - kTolerance)
        d = m90 >= 0 ? d + (90 - std::fabs(m90)) : d - (90 - std::fabs(m90));
    else if (std::fabs(m45) <= 5 + kTolerance)
        d = d - m45;
    else if (std::fabs(m45) >= 40 - kTolerance)
        d = m45 >= 0 ? d + (45 - std::fabs(m45)) : d - (45 - std::fabs(m45));
    return d / 180.0 * kPi;
}

MStatus lensPeekContext::doRelease(MEvent& event) {
    MStatus result = MPxContext::doRelease(event);
    event.getPosition(currentX, currentY);
    if (std::abs(startX - currentX) < 2 && std::abs(startY - currentY) < 2) {
        view.refresh(false, true);
        return result;
    }
    pressButton = event.mouseButton();
    setCursor(zoomCursor);
    if (event.isModifierControl() && pressButton == MEvent::kLeftMouse)
        boxZoom(event);
    view.refresh(false, true);
    return result;
}

void lensPeekContext::boxZoom(MEvent& event) {
    short top = 0, left = 0, bottom = 0, right = 0;
    releaseMarquee(event, top, left, bottom, right);
    double dx = static_cast<double>(currentX) - startX;
    double dy = static_cast<double>(currentY) - startY;
    double w = view.portWidth();
    double h = view.portHeight();
    double offX = w * 0.5 - (dx * 0.5 + startX);
    double offY = h * 0.5 - (dy * 0.5 + startY);

    MFnCamera camera(cameraPath);
    double translateH = startFilmTranslateH - offX / w * 2.0;
    double translateV = startFilmTranslateV - offY / w * 2.0;
    if (isNumber(translateH) && isNumber(translateV)) {
        camera.setFilmTranslateH(translateH);
        camera.setFilmTranslateV(translateV);
    }

    // A box of no width or no height has no zoom ratio: it only centres the view on it.
    bool zoom = true;
    double delta = 0;
    if (startX > currentX)
        delta = -(startPostScale / 3.0 * 2.0);
    else if (dx != 0 && dy != 0)
        delta = (std::fabs(h / dy) + std::fabs(w / dx)) * 0.5;
    else
        zoom = false;
    double postScale = startPostScale + delta;
    if (postScale <= 0)
        postScale = 0.01;
    if (zoom && isNumber(postScale))
        camera.setPostScale(postScale);
    markCamera(cameraPath, true);
}

void lensPeekContext::completeAction() {
    view = M3dView::active3dView();
    if (!view.getCamera(cameraPath))
        cameraPath = MDagPath();
    resetCamera(cameraPath);
    view.refresh(false, true);
    markCamera(cameraPath, false);
}

void lensPeekContext::abortAction() {
    completeAction();
}
