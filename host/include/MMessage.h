// Host callbacks: every add function returns an id that removeCallback ends.
#pragma once
#include <MCallbackIdArray.h>
#include <MObject.h>
#include <MStatus.h>

class OPENMAYA_EXPORT MMessage {
  public:
    using MBasicFunction = void (*)(void* clientData);
    // Ends one callback. An id that is not registered fails and changes nothing.
    static MStatus removeCallback(MCallbackId id);
    static MStatus removeCallbacks(MCallbackIdArray& ids);
    // The ids of the callbacks registered for one node.
    static MStatus nodeCallbacks(MObject& node, MCallbackIdArray& ids);
    static MStatus currentCallbackId(MCallbackId&) { return MS::kNotImplemented; }
};
