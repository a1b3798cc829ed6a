#pragma once
#include <MMessage.h>

class OPENMAYA_EXPORT MSceneMessage : public MMessage {
  public:
    enum Message {
        kSceneUpdate = 0,
        kBeforeNew,
        kAfterNew,
        kBeforeImport,
        kAfterImport,
        kBeforeOpen,
        kAfterOpen,
        kBeforeExport,
        kAfterExport,
        kBeforeSave,
        kAfterSave,
        kBeforeReference,
        kAfterReference,
        kMayaInitialized,
        kMayaExiting,
        kLast
    };
    static MCallbackId addCallback(Message message, MBasicFunction func, void* clientData = nullptr,
                                   MStatus* status = nullptr);
};
