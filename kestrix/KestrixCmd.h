// The Kestrix command: plug-in version, package scripts, zip archives and the plug-in folder.
#pragma once
#include <MPxCommand.h>

class KestrixCmd : public MPxCommand {
  public:
    ~KestrixCmd() override;
    MStatus doIt(const MArgList& args) override;
    static void* creator();
    static MSyntax newSyntax();

    static constexpr const char* kName = "Kestrix";
};

double pluginVersion();
// "3.1"; the text stays valid until the next call.
const char* pluginVersionString();
