// The context command lensPeekToolContext: makes camera tool contexts and edits or queries
// their settings (reset before save, the modified cameras, roll snapping).
#pragma once
#include <MPxContextCommand.h>

class lensPeekContext;

class lensPeekContextCommand : public MPxContextCommand {
  public:
    lensPeekContextCommand() = default;
    ~lensPeekContextCommand() override;

    MStatus doEditFlags() override;
    MStatus doQueryFlags() override;
    MPxContext* makeObj() override;
    MStatus appendSyntax() override;

    static void* creator();

  private:
    lensPeekContext* context = nullptr; // the context made last; owned by the host
};
