#pragma once
#include <MMessage.h>
#include <MString.h>

class OPENMAYA_EXPORT MDGMessage : public MMessage {
  public:
    // Called for each created node of the type (or of a type derived from it): "dependNode"
    // covers every node, "constraint" every constraint type.
#if MAYA_API_VERSION >= 200900
    static MCallbackId addNodeAddedCallback(MMessage::MNodeFunction func,
                                            const MString& nodeType = "dependNode",
                                            void* clientData = nullptr, MStatus* status = nullptr);
#else
    static MCallbackId addNodeAddedCallback(void (*func)(MObject& node, void* clientData),
                                            const MString& nodeType = "dependNode",
                                            void* clientData = nullptr, MStatus* status = nullptr);
#endif
};
