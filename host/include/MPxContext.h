// Base of the tool contexts a plug-in makes through its context command. The host owns every
// context, sends it the events of the view while it is the active tool, and deletes it.
#pragma once
#include <MStatus.h>
#include <MString.h>
#include <MTypes.h>

class MEvent;
class MCursor;

#if MAYA_API_VERSION >= 201400
namespace MHWRender {
class MUIDrawManager;
class MFrameContext;
} // namespace MHWRender
#endif

namespace hostsim {
struct ContextState;
}

class OPENMAYA_EXPORT MPxContext {
  public:
    enum ImageIndex { kImage1 = 0, kImage2, kImage3 };

    MPxContext();
    virtual ~MPxContext();

    virtual void toolOnSetup(MEvent& event);
    virtual void toolOffCleanup();
    virtual MStatus doPress(MEvent& event);
    virtual MStatus doRelease(MEvent& event);
    virtual MStatus doDrag(MEvent& event);
    virtual MStatus doHold(MEvent& event);
    // Pointer moves without a button reach a tool from 2016 Extension 2 on.
#if MAYA_API_VERSION >= 201650
    virtual MStatus doPtrMoved(MEvent& event);
#endif
#if MAYA_API_VERSION >= 201400
    virtual MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawMgr,
                            const MHWRender::MFrameContext& context);
    virtual MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawMgr,
                              const MHWRender::MFrameContext& context);
    virtual MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawMgr,
                           const MHWRender::MFrameContext& context);
#endif
    virtual MStatus doEnterRegion(MEvent& event);
    virtual MStatus helpStateHasChanged(MEvent& event);
    virtual void deleteAction();
    virtual void completeAction();
    // The Escape key; the host sends it to the tool from 2015 on.
    virtual void abortAction();

    // The tool's icons, as the host shows it in its tool bar and shelves.
    MStatus setImage(const MString& image, ImageIndex index);
    MString image(ImageIndex index, MStatus* ReturnStatus = nullptr) const;

    virtual void getClassName(MString& name) const;
#if MAYA_API_VERSION >= 201600
    virtual MString stringClassName() const;
#endif

    static const char* className();

  protected:
    MStatus setHelpString(const MString& str);
    MStatus setTitleString(const MString& str);
    MStatus setCursor(const MCursor& cursor);
    // The host's rectangle feedback while a box is dragged out in the view.
    MStatus beginMarquee(MEvent& event);
    MStatus dragMarquee(MEvent& event);
    MStatus releaseMarquee(MEvent& event, short& top, short& left, short& bottom, short& right);

  private:
    friend struct hostsim::ApiAccess;
    MPxContext(const MPxContext&) = delete;
    MPxContext& operator=(const MPxContext&) = delete;
    hostsim::ContextState* state_; // owned
};
