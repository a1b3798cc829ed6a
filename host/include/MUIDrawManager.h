// Viewport 2.0 drawing of tool feedback (host 2014 and later). The host hands one to the tool
// event handlers of Viewport 2.0; the stand-in host draws nothing.
#pragma once
#include <MTypes.h>

#if MAYA_API_VERSION >= 201400
namespace MHWRender {
class OPENMAYA_EXPORT MUIDrawManager {
  private:
    friend struct hostsim::ApiAccess;
    MUIDrawManager() = default;
    MUIDrawManager(const MUIDrawManager&) = delete;
    MUIDrawManager& operator=(const MUIDrawManager&) = delete;
};
} // namespace MHWRender
#endif
