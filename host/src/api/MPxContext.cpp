// Tool context base: the host's default handlers and what the host shows of a tool.
#include <MPxContext.h>
#include <MPxContextCommand.h>
#include <MToolsInfo.h>
#include <hostsim/Host.h>
#include <hostsim/Text.h>

#include <algorithm>

const MCursor MCursor::defaultCursor;
const MCursor MCursor::crossHairCursor("crossHairCursor", HostCursor{});
const MCursor MCursor::doubleCrossHairCursor("doubleCrossHairCursor", HostCursor{});
const MCursor MCursor::handCursor("handCursor", HostCursor{});
const MCursor MCursor::pencilCursor("pencilCursor", HostCursor{});

MPxContext::MPxContext() = default;
MPxContext::~MPxContext() = default;

void MPxContext::toolOnSetup(MEvent&) {}
void MPxContext::toolOffCleanup() {}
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
MStatus MPxContext::doPtrMoved(MEvent&) {
    return MS::kSuccess;
}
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
MString MPxContext::stringClassName() const {
    MString name;
    getClassName(name);
    return name;
}
#endif
void MPxContext::getClassName(MString& name) const {
    name.set("");
}

MStatus MPxContext::setCursor(const MCursor& cursor) {
    cursor_ = cursor;
    return MS::kSuccess;
}
MStatus MPxContext::setHelpString(const MString& text) {
    help_ = text;
    return MS::kSuccess;
}
MStatus MPxContext::setImage(const MString& image, ImageIndex index) {
    if (index < kImage1 || index > kImage3)
        return MS::kInvalidParameter;
    images_[index] = image;
    return MS::kSuccess;
}
MString MPxContext::image(ImageIndex index) const {
    return index >= kImage1 && index <= kImage3 ? images_[index] : MString();
}
MStatus MPxContext::setTitleString(const MString& text) {
    title_ = text;
    return MS::kSuccess;
}

MStatus MPxContext::beginMarquee(MEvent& event) {
    event.getPosition(marqueeX_, marqueeY_);
    marquee_ = true;
    return MS::kSuccess;
}
MStatus MPxContext::dragMarquee(MEvent&) {
    return marquee_ ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}
MStatus MPxContext::releaseMarquee(MEvent& event, short& top, short& left, short& bottom,
                                   short& right) {
    short x = 0, y = 0;
    event.getPosition(x, y);
    bool was = marquee_;
    marquee_ = false;
    left = std::min(x, marqueeX_);
    right = std::max(x, marqueeX_);
    bottom = std::min(y, marqueeY_);
    top = std::max(y, marqueeY_);
    return was ? MStatus(MS::kSuccess) : MStatus(MS::kFailure);
}

void MToolsInfo::setDirtyFlag(const MPxContext& context) {
    ++const_cast<MPxContext&>(context).dirty_;
}
void MToolsInfo::resetDirtyFlag(const MPxContext& context) {
    const_cast<MPxContext&>(context).dirty_ = 0;
}
bool MToolsInfo::isDirty(const MPxContext& context) {
    return context.dirty_ != 0;
}

MPxContextCommand::~MPxContextCommand() = default;
MStatus MPxContextCommand::doEditFlags() {
    return MS::kSuccess;
}
MStatus MPxContextCommand::doQueryFlags() {
    return MS::kSuccess;
}
MStatus MPxContextCommand::appendSyntax() {
    return MS::kSuccess;
}
void MPxContextCommand::setResult(bool value) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofInt(value ? 1 : 0);
}
void MPxContextCommand::setResult(int value) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofInt(value);
}
void MPxContextCommand::setResult(double value) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofFloat(value);
}
void MPxContextCommand::setResult(const MString& value) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofString(value.asChar());
}
void MPxContextCommand::setResult(const MStringArray& value) {
    std::vector<std::string> v;
    for (const auto& s : hostsim::items(value))
        v.push_back(s.asChar());
    hostsim::Host::instance().currentResult() = hostsim::Value::ofStringArray(std::move(v));
}
