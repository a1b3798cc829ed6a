// The host's 3D views: each looks through one camera shape and keeps its own port size. One of
// them is active; tools read it through M3dView::active3dView. Views stay when the scene is
// replaced; the cameras they looked through go with it.
#pragma once
#include <hostsim/dg/Scene.h>

#include <memory>
#include <vector>

namespace hostsim {

struct ViewState {
    std::weak_ptr<Node> camera; // the camera shape
    int width = 0;
    int height = 0;
    int refreshCount = 0; // redraws asked for since the view was made
};

class OPENMAYA_EXPORT Views {
  public:
    static Views& instance();

    // Makes the view of this camera shape active. A camera without a view is looked through by
    // the active view when that view's camera is gone, else by a new view of the active view's
    // size.
    std::shared_ptr<ViewState> show(const NodePtr& cameraShape);
    // The active view; a view without a camera while none was shown.
    std::shared_ptr<ViewState> active();
    // Drops every view (the host starts over).
    void clear();

  private:
    std::vector<std::shared_ptr<ViewState>> views_;
    std::shared_ptr<ViewState> active_;
};

} // namespace hostsim
