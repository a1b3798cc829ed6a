#pragma once
#include <MMessage.h>
#include <MString.h>

class OPENMAYA_EXPORT MEventMessage : public MMessage {
  public:
    // Events the host raises: "idle" (between user actions), and others named by their text.
#if MAYA_API_VERSION >= 200900
    static MCallbackId addEventCallback(const MString& event, MMessage::MBasicFunction func,
                                        void* clientData = nullptr, MStatus* status = nullptr);
#else
    static MCallbackId addEventCallback(const MString& event, void (*func)(void* clientData),
                                        void* clientData = nullptr, MStatus* status = nullptr);
#endif
};
