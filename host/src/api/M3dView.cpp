// M3dView: a handle to one of the host's views.
#include <M3dView.h>
#include <MDagPath.h>
#include <MObject.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/ui/Views.h>

using hostsim::Node;
using hostsim::NodePtr;

M3dView::M3dView() = default;
M3dView::~M3dView() = default;

const char* M3dView::className() {
    return "M3dView";
}

M3dView M3dView::active3dView(MStatus* status) {
    if (status)
        *status = MS::kSuccess;
    return hostsim::ApiAccess::view(hostsim::Views::instance().active());
}

MStatus M3dView::getCamera(MDagPath& camera) {
    NodePtr shape = state_ ? state_->camera.lock() : nullptr;
    if (!shape || !shape->alive())
        return MS::kFailure;
    return MDagPath::getAPathTo(hostsim::toMObject(shape), camera);
}

int M3dView::portWidth(MStatus* status) {
    if (status)
        *status = state_ ? MS::kSuccess : MS::kFailure;
    return state_ ? state_->width : 0;
}

int M3dView::portHeight(MStatus* status) {
    if (status)
        *status = state_ ? MS::kSuccess : MS::kFailure;
    return state_ ? state_->height : 0;
}

MStatus M3dView::refresh(bool, bool) {
    if (!state_)
        return MS::kFailure;
    ++state_->refreshCount;
    return MS::kSuccess;
}
