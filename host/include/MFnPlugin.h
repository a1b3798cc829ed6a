// Function set over the plug-in being loaded or unloaded: registers its commands and tells the
// folder the plug-in was loaded from.
#pragma once
#include <MApiVersion.h>
#include <MObject.h>
#include <MPxCommand.h>
#include <MStatus.h>
#include <MString.h>
#include <MTypes.h>

class MPxContextCommand;
class MSyntax;

// What the host calls to make a command object, and a command's syntax.
typedef void* (*MCreatorFunction)();
typedef MSyntax (*MCreateSyntaxFunction)();

class OPENMAYA_EXPORT MFnPlugin {
  public:
    MFnPlugin(MObject& plugin, const char* vendor = "Unknown", const char* version = "Unknown",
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

// The plug-in's entry points. The host calls initializePlugin right after it loads the module
// and uninitializePlugin before it unloads it.
#ifndef MNoPluginEntry
PLUGIN_EXPORT MStatus initializePlugin(MObject obj);
PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj);
#endif
