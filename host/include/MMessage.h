// Host callbacks: every add function returns an id that removeCallback ends. The callback
// function types the message classes take are declared here.
#pragma once
#include <MCallbackIdArray.h>
#include <MObject.h>
#include <MStatus.h>
#include <MTypes.h>

class MIntArray;
class MObjectArray;
class MString;

class OPENMAYA_EXPORT MMessage {
  public:
    typedef void (*MBasicFunction)(void* clientData);
    typedef void (*MNodeFunction)(MObject& node, void* clientData);
    typedef void (*MNodeStringFunction)(MObject& node, const MString& str, void* clientData);
    typedef void (*MObjArray)(MObjectArray& objects, void* clientData);

    // Ends one callback. An id that is not registered fails and changes nothing.
    static MStatus removeCallback(MCallbackId id);
    static MStatus removeCallbacks(MCallbackIdArray& ids);
    // The ids of the callbacks registered for one node (before 2009 as integers).
#if MAYA_API_VERSION >= 200900
    static MStatus nodeCallbacks(MObject& node, MCallbackIdArray& ids);
#else
    static MStatus nodeCallbacks(MObject& node, MIntArray& ids);
#endif
};
