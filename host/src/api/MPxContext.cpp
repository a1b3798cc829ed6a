// Tool context base: the host's default handlers and what the host shows of a tool.
#include <MPxContext.h>
#include <MToolsInfo.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/api/Tools.h>
#include <hostsim/core/Host.h>

#include <algorithm>

namespace hostsim {
// Every new context starts with the default cursor until setCursor changes it.
ContextState::ContextState() : cursor(MCursor::defaultCursor) {}
} // namespace hostsim

using hostsim::ApiAccess;

MPxContext::MPxContext() : state_(new hostsim::ContextState) {}
MPxContext::~MPxContext() {
    delete state_;
}

const char* MPxContext::className() {
    return "MPxContext";
}

void MPxContext::toolOnSetup(MEvent&) {}
void MPxContext::toolOffCleanup() {}
// The event handlers succeed and do nothing, so a subclass only overrides the events it handles.
MStatus MPxContext::doPress(MEvent&) {
    return MS::kSuccess;
}
MStatus MPxContext::doRelease(MEvent&) {
    return MS::kSuccess;
}
MStatus MPxContext::doDrag(MEvent&) {
    return MS::kSuccess;
}
#if MAYA_API_VERSION >= 201400
MStatus MPxContext::doPress(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) {
    return MS::kSuccess;
}
MStatus MPxContext::doRelease(MEvent&, MHWRender::MUIDrawManager&,
                              const MHWRender::MFrameContext&) {
    return MS::kSuccess;
}
MStatus MPxContext::doDrag(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) {
    return MS::kSuccess;
}
#endif
MStatus MPxContext::doHold(MEvent&) {
    return MS::kSuccess;
}
#if MAYA_API_VERSION >= 201650
MStatus MPxContext::doPtrMoved(MEvent&) {
    return MS::kSuccess;
}
#endif
MStatus MPxContext::doEnterRegion(MEvent&) {
    return MS::kSuccess;
}
MStatus MPxContext::helpStateHasChanged(MEvent&) {
    return MS::kSuccess;
}
void MPxContext::completeAction() {}
void MPxContext::deleteAction() {}
void MPxContext::abortAction() {}
#if MAYA_API_VERSION >= 201600
// The name comes from getClassName, so overriding getClassName alone changes both ways of asking.
MString MPxContext::stringClassName() const {
    MString name;
    getClassName(name);
    return name;
}
#endif
void MPxContext::getClassName(MString& name) const {
    // The base class reports an empty class name.
    name.set("");
}

MStatus MPxContext::setCursor(const MCursor& cursor) {
    state_->cursor = cursor;
    return MS::kSuccess;
}
MStatus MPxContext::setHelpString(const MString& text) {
    state_->help = text;
    return MS::kSuccess;
}
MStatus MPxContext::setImage(const MString& image, ImageIndex index) {
    // images is indexed directly by index, so only kImage1 through kImage3 are stored; any other
    // index returns kInvalidParameter and leaves the images as they were.
    if (index < kImage1 || index > kImage3)
        return MS::kInvalidParameter;
    state_->images[index] = image;
    return MS::kSuccess;
}
MString MPxContext::image(ImageIndex index, MStatus* status) const {
    // This uses the same range as setImage: an invalid index gives an empty string and, when
    // status is asked for, kInvalidParameter.
    bool valid = index >= kImage1 && index <= kImage3;
    if (status)
        *status = valid ? MS::kSuccess : MS::kInvalidParameter;
    return valid ? state_->images[index] : MString();
}
MStatus MPxContext::setTitleString(const MString& text) {
    state_->title = text;
    return MS::kSuccess;
}

MStatus MPxContext::beginMarquee(MEvent& event) {
    // The press position becomes the fixed corner of the rectangle, and the flag marks a marquee
    // in progress for dragMarquee and releaseMarquee.
    event.getPosition(state_->marqueeX, state_->marqueeY);
    state_->marquee = true;
    return MS::kSuccess;
}
MStatus MPxContext::dragMarquee(MEvent&) {
    // A drag succeeds only between beginMarquee and releaseMarquee.
    return state_->marquee ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}
MStatus MPxContext::releaseMarquee(MEvent& event, short& top, short& left, short& bottom,
                                   short& right) {
    short x = 0, y = 0;
    event.getPosition(x, y);
    // The flag is cleared and the rectangle is filled in even with no marquee in progress; in that
    // case the stored corner is whatever was left there before, and only the return status tells
    // the caller.
    bool was = state_->marquee;
    state_->marquee = false;
    // For example, a corner at (10, 40) released at (30, 5) gives left 10, right 30, bottom 5 and
    // top 40, because top takes the larger y.
    left = std::min(x, state_->marqueeX);
    right = std::max(x, state_->marqueeX);
    bottom = std::min(y, state_->marqueeY);
    top = std::max(y, state_->marqueeY);
    return was ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}

void MToolsInfo::setDirtyFlag(const MPxContext& context) {
    // The dirty flag for tool settings lives in the Tools singleton, so it is one flag shared by
    // every context.
    hostsim::Tools::instance().setSettingsDirty(context);
}
void MToolsInfo::resetDirtyFlag() {
    hostsim::Tools::instance().resetSettingsDirty();
}
bool MToolsInfo::isDirty() {
    return hostsim::Tools::instance().settingsDirty();
}
const char* MToolsInfo::className() {
    return "MToolsInfo";
}
