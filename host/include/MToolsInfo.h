// Tool settings of the host: the current tool tells it that a setting of its property sheet
// changed, so the sheet is brought up to date.
#pragma once
#include <MTypes.h>

class MPxContext;

class OPENMAYA_EXPORT MToolsInfo {
  public:
    // Sets the dirty flag only when the context is the current tool.
    static void setDirtyFlag(const MPxContext& context);
    static void resetDirtyFlag();
    static bool isDirty();
    static const char* className();
};
