#pragma once
#include <MMessage.h>

class OPENMAYA_EXPORT MSceneMessage : public MMessage {
  public:
    // The scene events up to the host's exit, numbered as the host numbers them.
    enum Message {
        kSceneUpdate = 0,
        kBeforeNew,
        kAfterNew,
        kBeforeImport,
        kAfterImport,
        kBeforeOpen,
        kAfterOpen,
        kBeforeFileRead,
        kAfterFileRead,
        kAfterSceneReadAndRecordEdits,
        kBeforeExport,
        kAfterExport,
        kBeforeSave,
        kAfterSave,
        kBeforeReference,
        kAfterReference,
        kBeforeRemoveReference,
        kAfterRemoveReference,
        kBeforeImportReference,
        kAfterImportReference,
        kBeforeExportReference,
        kAfterExportReference,
        kBeforeUnloadReference,
        kAfterUnloadReference,
        kBeforeSoftwareRender,
        kAfterSoftwareRender,
        kBeforeSoftwareFrameRender,
        kAfterSoftwareFrameRender,
        kSoftwareRenderInterrupted,
        kMayaInitialized,
        kMayaExiting
    };
#if MAYA_API_VERSION >= 200900
    static MCallbackId addCallback(Message message, MMessage::MBasicFunction func,
                                   void* clientData = nullptr, MStatus* status = nullptr);
#else
    static MCallbackId addCallback(Message message, void (*func)(void* clientData),
                                   void* clientData = nullptr, MStatus* status = nullptr);
#endif
};
