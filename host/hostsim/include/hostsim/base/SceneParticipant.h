// A part of the host that keeps part of the scene (nodes, cameras, units): the host clears it on
// new and open and asks it for the statements that rebuild it on save.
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
