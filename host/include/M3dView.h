// A 3D view of the host: the camera it looks through, its port size and redraws. Copies refer
// to the same view.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

#include <memory>

class MDagPath;

namespace hostsim {
struct ViewState;
}

class OPENMAYA_EXPORT M3dView {
  public:
    M3dView();
    virtual ~M3dView();

    // The view the user works in; a view without a camera when none has been set up.
    static M3dView active3dView(MStatus* ReturnStatus = nullptr);

    MStatus getCamera(MDagPath& camera);
    int portWidth(MStatus* ReturnStatus = nullptr);
    int portHeight(MStatus* ReturnStatus = nullptr);
    MStatus refresh(bool all = false, bool force = false);

    static const char* className();

  private:
    friend struct hostsim::ApiAccess;
    std::shared_ptr<hostsim::ViewState> state_;
};
