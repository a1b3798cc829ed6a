// Base of the tool contexts a plug-in makes through its context command. The host owns every
// context, sends it the events of the view while it is the active tool, and deletes it.
#pragma once
#include <MCursor.h>
#include <MEvent.h>
#include <MString.h>
#include <MTypes.h>

#if MAYA_API_VERSION >= 201400
#include <MFrameContext.h>
#include <MUIDrawManager.h>
#endif

class OPENMAYA_EXPORT MPxContext {
  public:
    enum ImageIndex { kImage1 = 0, kImage2, kImage3 };

    MPxContext();
    virtual ~MPxContext();
    MPxContext(const MPxContext&) = delete;
    MPxContext& operator=(const MPxContext&) = delete;

    virtual void toolOnSetup(MEvent& event);
    virtual void toolOffCleanup();
    virtual MStatus doPress(MEvent& event);
#if MAYA_API_VERSION >= 201400
    virtual MStatus doPress(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                            const MHWRender::MFrameContext& context);
#endif
    virtual MStatus doRelease(MEvent& event);
#if MAYA_API_VERSION >= 201400
    virtual MStatus doRelease(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                              const MHWRender::MFrameContext& context);
#endif
    virtual MStatus doDrag(MEvent& event);
#if MAYA_API_VERSION >= 201400
    virtual MStatus doDrag(MEvent& event, MHWRender::MUIDrawManager& drawManager,
                           const MHWRender::MFrameContext& context);
#endif
    virtual MStatus doHold(MEvent& event);
    virtual MStatus doPtrMoved(MEvent& event);
    virtual MStatus doEnterRegion(MEvent& event);
    virtual MStatus helpStateHasChanged(MEvent& event);
    virtual void completeAction();
    virtual void deleteAction();
    virtual void abortAction();
#if MAYA_API_VERSION >= 201600
    virtual MString stringClassName() const;
#endif
    virtual void getClassName(MString& name) const;

    MStatus setCursor(const MCursor& cursor);
    MStatus setHelpString(const MString& text);
    MStatus setImage(const MString& image, ImageIndex index);
    MStatus setTitleString(const MString& text);
    MStatus beginMarquee(MEvent& event);
    MStatus dragMarquee(MEvent& event);
    MStatus releaseMarquee(MEvent& event, short& top, short& left, short& bottom, short& right);

    // What the host shows of the tool: its cursor, help line, icon, title and marquee.
    const MCursor& cursor() const {
        return cursor_;
    }
    const MString& helpString() const {
        return help_;
    }
    MString image(ImageIndex index = kImage1) const;
    const MString& titleString() const {
        return title_;
    }
    bool marqueeActive() const {
        return marquee_;
    }
    int dirtyCount() const {
        return dirty_;
    }

  private:
    friend class MToolsInfo;
    MCursor cursor_;
    MString help_;
    MString images_[3];
    MString title_;
    bool marquee_ = false;
    short marqueeX_ = 0, marqueeY_ = 0;
    int dirty_ = 0;
};
