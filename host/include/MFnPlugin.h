// Function set over the plug-in being loaded or unloaded: registers its commands and tells the
// folder the plug-in was loaded from.
#pragma once
#include <MObject.h>
#include <MPxCommand.h>

class MPxContextCommand;

class HOST_API MFnPlugin {
  public:
    MFnPlugin(MObject plugin, const char* vendor = "Unknown", const char* version = "Unknown",
              const char* requiredApiVersion = "Any", MStatus* status = nullptr);
    ~MFnPlugin();

    MStatus registerCommand(const MString& name, MCreatorFunction creator,
                            MCreateSyntaxFunction syntax = nullptr);
    MStatus deregisterCommand(const MString& name);
    MStatus registerContextCommand(const MString& name, MCreatorFunction creator);
    MStatus deregisterContextCommand(const MString& name);
    MString loadPath(MStatus* status = nullptr) const;
    MString vendor() const;
    MString version() const;
    MString name() const;

  private:
    MObject plugin_;
};
