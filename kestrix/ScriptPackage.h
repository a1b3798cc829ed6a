// The script package "Kestrix_Data.bin" next to the plug-in: kept open in memory from load to
// unload; its scripts are found, sourced on request and re-sourced with a report.
#pragma once
#include <MString.h>

#include <string>

// The folder the plug-in was loaded from; set once by initializePlugin.
void setPluginFolder(const MString& folder);
MString getPluginFolder();

MStatus openPackage();
MStatus closePackage();
bool hasScript(const MString& name);
MStatus loadScript(const MString& name, const MString& followUpCommand);
MStatus refreshScripts(std::string& report);
