// The context command lensPeekToolContext: makes camera tool contexts and edits or queries
// their settings (reset before save, the modified cameras, roll snapping).
#pragma once
#include <MPxContextCommand.h>

class lensPeekContext;
struct CommandFlag;
struct FlagCall;

class lensPeekContextCommand : public MPxContextCommand {
  public:
    lensPeekContextCommand() = default;
    ~lensPeekContextCommand() override;

    MStatus doEditFlags() override;
    MStatus doQueryFlags() override;
    MPxContext* makeObj() override;
    MStatus appendSyntax() override;

    static void* creator();

    static constexpr const char* kName = "lensPeekToolContext";

  private:
    // The flag handlers: each acts on the context made last, as its mode says.
    static MStatus resetBeforeSaveFlag(const FlagCall& call);
    static MStatus cameraFlag(const FlagCall& call);
    static MStatus snapFlag(const FlagCall& call);
    static const CommandFlag kFlags[];

    MStatus actOnFlags(bool query);

    lensPeekContext* context = nullptr; // the context made last; owned by the host
};
