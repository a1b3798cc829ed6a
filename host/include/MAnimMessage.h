#pragma once
#include <MMessage.h>
#include <MObjectArray.h>

class OPENMAYA_EXPORT MAnimMessage : public MMessage {
  public:
    // Every key edit reports its curve. The curves edited by one command are delivered in one
    // call when the command ends, so before the host's next idle moment.
#if MAYA_API_VERSION >= 200900
    static MCallbackId addAnimCurveEditedCallback(MMessage::MObjArray func,
                                                  void* clientData = nullptr,
                                                  MStatus* status = nullptr);
#else
    static MCallbackId
    addAnimCurveEditedCallback(void (*func)(MObjectArray& editedCurves, void* clientData),
                               void* clientData = nullptr, MStatus* status = nullptr);
#endif
    // Delivers the edits not yet reported.
    static void flushAnimKeyframeEditedCallbacks();
};
