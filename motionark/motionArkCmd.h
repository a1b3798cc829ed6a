// The backup command: backup on/off, root folder, thread use, new rescue point and constraint
// backup.
#pragma once
#include <MPxCommand.h>

class motionArk : public MPxCommand {
  public:
    ~motionArk() override = default;
    MStatus doIt(const MArgList& args) override;

    static void* creator();
    static MSyntax newSyntax();

    static constexpr const char* kName = "motionArk";
};
