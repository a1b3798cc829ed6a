// The interface of a host layer that keeps part of the scene, which the host's scene file
// (core) drives.
#pragma once
#include <MTypes.h>
#include <string>

namespace hostsim {

// A host layer that keeps part of the scene (nodes, cameras): cleared by new and open, and
// written by save as host-language statements that rebuild it.
class OPENMAYA_EXPORT SceneParticipant {
  public:
    virtual ~SceneParticipant() = default;
    virtual void clearScene() = 0;
    // Back to a fresh host (Host::reset): by default what new and open do.
    virtual void resetHost() { clearScene(); }
    virtual void writeScene(std::string& script) const = 0;
};

} // namespace hostsim
