// Host callbacks: every add function returns an id that removeCallback ends. From 2009 on the
// callback function types the message classes take are declared here; the older real headers
// have no such types and spell each callback's function type out in the add function, which
// the message headers do below 2009.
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
#if MAYA_API_VERSION >= 200900
    typedef void (*MBasicFunction)(void* clientData);
    typedef void (*MNodeFunction)(MObject& node, void* clientData);
    typedef void (*MNodeStringFunction)(MObject& node, const MString& str, void* clientData);
    typedef void (*MObjArray)(MObjectArray& objects, void* clientData);
#endif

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
