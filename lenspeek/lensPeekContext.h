// The camera tool context: mouse drags in a 3D view zoom, pan and roll the 2D film back of
// the view's camera (post scale, film translate, film roll) without moving the camera.
// Every camera it changes is remembered so it can be reset to the neutral view before a save.
#pragma once
#include <M3dView.h>
#include <MCallbackIdArray.h>
#include <MCursor.h>
#include <MDagPath.h>
#include <MDagPathArray.h>
#include <MEvent.h>
#include <MPxContext.h>
#include <MString.h>
#include <MTypes.h>

// Ids of every scene callback that a context of this plug-in has registered and not yet
// removed. Unload removes those still listed.
extern MCallbackIdArray callbackIds;

class lensPeekContext : public MPxContext {
  public:
    lensPeekContext();
    ~lensPeekContext() override;

    void toolOnSetup(MEvent& event) override;
    MStatus doPress(MEvent& event) override;
#if MAYA_API_VERSION >= 201400
    MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                    const MHWRender::MFrameContext& context) override;
#endif
    MStatus doRelease(MEvent& event) override;
#if MAYA_API_VERSION >= 201400
    MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                      const MHWRender::MFrameContext& context) override;
#endif
    MStatus doDrag(MEvent& event) override;
#if MAYA_API_VERSION >= 201400
    MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                   const MHWRender::MFrameContext& context) override;
#endif
    MStatus doEnterRegion(MEvent& event) override;
    void completeAction() override;
    void abortAction() override;
#if MAYA_API_VERSION >= 201600
    MString stringClassName() const override;
#endif
    void getClassName(MString& name) const override;

    void markCamera(MDagPath path, bool add);
    MDagPathArray getModifiedCameras() const;
    void clearModifiedCameras();
    void useHostCursors();

    // Reset before save: the setting registers or removes this context's scene callbacks.
    void setResetBeforeSave(bool on);
    bool isResetBeforeSave() const;
    static void resetCamerasBeforeSave(void* clientData);
    static void clearModifiedCamerasCallback(void* clientData);

    bool isSnap() const {
        return snap;
    }
    void setSnap(bool on) {
        snap = on;
    }

    // The roll snapped to 90 and 45 degree steps when within 5 degrees of one (radians).
    static double snapRoll(double roll);
    // The roll angle from the press vector a to the current vector b around the view centre;
    // false when a vector has no length and there is no angle.
    static bool rollAngle(double ax, double ay, double bx, double by, double& angle);

  private:
    void resetCamera(const MDagPath& path);
    void resetRoll(const MDagPath& path);
    void zoomDrag(double dx, double dy, double w);
    void panDrag(double dx, double dy, double w);
    void rotateDrag(double w, double h);
    void boxZoom(MEvent& event);
    void removeSceneCallbacks();

    MCursor zoomCursor;
    MCursor zoomInCursor;
    MCursor zoomOutCursor;
    MCursor panCursor;
    MCursor rotateCursor;
    int pressButton = 0;
    M3dView view;
    MDagPath cameraPath;
    short startX = 0;
    short currentX = 0;
    short startY = 0;
    short currentY = 0;
    double startPostScale = 1.0;
    double startFilmTranslateH = 0.0;
    double startFilmTranslateV = 0.0;
    double startFilmRoll = 0.0;
    int hostVersion = 0;
    bool resetBeforeSave = true;
    bool snap = true;
    MCallbackId beforeSaveCallbackId = 0;
    MCallbackId afterNewCallbackId = 0;
    MCallbackId afterOpenCallbackId = 0;
    MDagPathArray modifiedCameras;
};
