// Tool settings of the host: a context tells it that its settings changed.
#pragma once
#include <MStatus.h>

class MPxContext;

class OPENMAYA_EXPORT MToolsInfo {
  public:
    static void setDirtyFlag(const MPxContext& context);
    static void resetDirtyFlag(const MPxContext& context);
    static bool isDirty(const MPxContext& context);
};
