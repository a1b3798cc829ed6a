// The host's 3D views: the camera each looks through, its port size, the active one.
#include <hostsim/ui/Views.h>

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
