// Viewport 2.0 frame information (host 2014 and later), handed to tool event handlers.
#pragma once
#include <MTypes.h>

#if MAYA_API_VERSION >= 201400
namespace MHWRender {
class OPENMAYA_EXPORT MFrameContext {
  private:
    friend struct hostsim::ApiAccess;
    MFrameContext() = default;
    MFrameContext(const MFrameContext&) = delete;
    MFrameContext& operator=(const MFrameContext&) = delete;
};
} // namespace MHWRender
#endif
