// The host's 3D views and the M3dView handle to them.
#include <M3dView.h>
#include <hostsim/Views.h>

#include <algorithm>

namespace hostsim {

Views& Views::instance() {
    static Views* views = new Views; // lives for the whole process, like the host
    return *views;
}

std::shared_ptr<ViewState> Views::show(const NodePtr& cameraShape) {
    for (const auto& v : views_)
        if (v->camera.lock() == cameraShape)
            return active_ = v;
    std::shared_ptr<ViewState> current = active();
    NodePtr looking = current->camera.lock();
    if (!looking || !looking->alive()) {
        current->camera = cameraShape;
        if (std::find(views_.begin(), views_.end(), current) == views_.end())
            views_.push_back(current);
        return current;
    }
    auto view = std::make_shared<ViewState>();
    view->camera = cameraShape;
    view->width = current->width;
    view->height = current->height;
    views_.push_back(view);
    return active_ = view;
}

std::shared_ptr<ViewState> Views::active() {
    if (!active_)
        active_ = std::make_shared<ViewState>();
    return active_;
}

void Views::clear() {
    views_.clear();
    active_.reset();
}

} // namespace hostsim

using hostsim::Node;
using hostsim::NodePtr;

M3dView M3dView::active3dView(MStatus* status) {
    if (status)
        *status = MS::kSuccess;
    return M3dView(hostsim::Views::instance().active());
}

MStatus M3dView::getCamera(MDagPath& camera) {
    NodePtr shape = state_ ? state_->camera.lock() : nullptr;
    if (!shape || !shape->alive())
        return MS::kFailure;
    return MDagPath::getAPathTo(MObject(shape), camera);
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
