#pragma once
#include <MMessage.h>
#include <MPlug.h>
#include <MString.h>

class OPENMAYA_EXPORT MNodeMessage : public MMessage {
  public:
    enum AttributeMessage {
        kConnectionMade = 0x01,
        kConnectionBroken = 0x02,
        kAttributeEval = 0x04,
        kAttributeSet = 0x08,
        kAttributeLocked = 0x10,
        kAttributeUnlocked = 0x20,
        kAttributeAdded = 0x40,
        kAttributeRemoved = 0x80,
        kAttributeRenamed = 0x100,
        kAttributeKeyable = 0x200,
        kAttributeUnkeyable = 0x400,
        kIncomingDirection = 0x800,
        kAttributeArrayAdded = 0x1000,
        kAttributeArrayRemoved = 0x2000,
        kOtherPlugSet = 0x4000,
        kLast = 0x8000
    };
    typedef void (*MAttr2PlugFunction)(MNodeMessage::AttributeMessage msg, MPlug& plug,
                                       MPlug& otherPlug, void* clientData);

    static MCallbackId addAttributeChangedCallback(MObject& node, MAttr2PlugFunction func,
                                                   void* clientData = nullptr,
                                                   MStatus* status = nullptr);
    // The function gets the node and its previous name.
#if MAYA_API_VERSION >= 200900
    static MCallbackId addNameChangedCallback(MObject& node, MMessage::MNodeStringFunction func,
                                              void* clientData = nullptr,
                                              MStatus* status = nullptr);
#else
    static MCallbackId
    addNameChangedCallback(MObject& node,
                           void (*func)(MObject& node, const MString& prevName, void* clientData),
                           void* clientData = nullptr, MStatus* status = nullptr);
#endif
    // Called just before the node is removed from the scene.
#if MAYA_API_VERSION >= 200900
    static MCallbackId addNodePreRemovalCallback(MObject& node, MMessage::MNodeFunction func,
                                                 void* clientData = nullptr,
                                                 MStatus* status = nullptr);
#else
    static MCallbackId addNodePreRemovalCallback(MObject& node,
                                                 void (*func)(MObject& node, void* clientData),
                                                 void* clientData = nullptr,
                                                 MStatus* status = nullptr);
#endif
};
