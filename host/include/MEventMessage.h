#pragma once
#include <MMessage.h>
#include <MString.h>

class OPENMAYA_EXPORT MEventMessage : public MMessage {
  public:
    // Events the host raises: "idle" (between user actions), and others named by their text.
    static MCallbackId addEventCallback(const MString& event, MMessage::MBasicFunction func,
                                        void* clientData = nullptr, MStatus* status = nullptr);
};
