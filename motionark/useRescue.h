// The browse command the suite's browser scripts run: gathers rescue points into the store,
// describes them, tests and reads backup files and deletes point folders.
#pragma once
#include <MPxCommand.h>

class useRescue : public MPxCommand {
  public:
    ~useRescue() override = default;
    MStatus doIt(const MArgList& args) override;

    static void* creator();
    static MSyntax newSyntax();

    static constexpr const char* kName = "useRescue";
};
