// The host's 3D views: each looks through one camera shape and has a port size. One of them
// is active; tools read it through M3dView::active3dView.
#pragma once
#include <M3dView.h>
#include <hostsim/Scene.h>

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

    // Makes the view of this camera shape active, creating it on first use, with a port size.
    std::shared_ptr<ViewState> show(const NodePtr& cameraShape, int width, int height);
    // The active view; a view without a camera while none was shown.
    std::shared_ptr<ViewState> active();
    // Drops every view (the host starts over).
    void clear();

  private:
    std::vector<std::shared_ptr<ViewState>> views_;
    std::shared_ptr<ViewState> active_;
};

} // namespace hostsim
