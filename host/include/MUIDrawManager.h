// Viewport 2.0 drawing of tool feedback (host 2014 and later). The stand-in host draws
// nothing; tools receive one with their Viewport 2.0 event handlers.
#pragma once
#include <MTypes.h>

#if MAYA_API_VERSION >= 201400
namespace MHWRender {
class MUIDrawManager {
  public:
    MUIDrawManager() = default;
    MUIDrawManager(const MUIDrawManager&) = delete;
    MUIDrawManager& operator=(const MUIDrawManager&) = delete;
};
} // namespace MHWRender
#endif
