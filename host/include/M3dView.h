// A 3D view of the host: the camera it looks through, its port size and redraws. Copies refer
// to the same view.
#pragma once
#include <MDagPath.h>
#include <MStatus.h>
#include <memory>

namespace hostsim {
struct ViewState;
}

class OPENMAYA_EXPORT M3dView {
  public:
    M3dView() = default;
    explicit M3dView(std::shared_ptr<hostsim::ViewState> state) : state_(std::move(state)) {}

    // The view the user works in; a view without a camera when none has been set up.
    static M3dView active3dView(MStatus* status = nullptr);

    MStatus getCamera(MDagPath& camera);
    int portWidth(MStatus* status = nullptr);
    int portHeight(MStatus* status = nullptr);
    MStatus refresh(bool all = false, bool force = false);

    const std::shared_ptr<hostsim::ViewState>& state() const { return state_; }

  private:
    std::shared_ptr<hostsim::ViewState> state_;
};
