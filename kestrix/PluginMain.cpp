// Entry points of the Kestrix plug-in module.
#include "KestrixCmd.h"
#include "ScriptPackage.h"

#include <PluginCommands.h>

#include <MFnPlugin.h>
#include <MGlobal.h>
#include <MObject.h>
#include <MTypes.h>

namespace {

constexpr PluginCommand kCommands[] = {
    {KestrixCmd::kName, KestrixCmd::creator, KestrixCmd::newSyntax},
};

MStatus finishLoad() {
    MGlobal::displayInfo("==================================== Kestrix Pro Load Info Start "
                         "===================================");
    MGlobal::displayInfo("[Kestrix] Kestrix Pro suite loader, by the Kestrix team.");
    MGlobal::executeCommand("Kestrix_refreshKestrixUI", false, false);
    return MS::kSuccess;
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    try {
        const char* version = pluginVersionString();
        MFnPlugin plugin(obj, "Kestrix", version, "Any");
        MStatus status = registerCommands(plugin, kCommands,
                                          "[Kestrix] Error on registering Kestrix Command :(");
        if (!status)
            return status;
        setPluginFolder(plugin.loadPath());
        status = openPackage();
        if (!status) {
            status.perror("[Kestrix] Error open the data package :(");
            return status;
        }
        finishLoad();
        return MS::kSuccess;
    } catch (...) {
        return MS::kFailure;
    }
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    try {
        MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
        // A command that cannot be deregistered is shown; the package is closed all the same.
        deregisterCommands(plugin, kCommands, "[Kestrix] Deregister Kestrix Command error.");
        MGlobal::executeCommand(
            "if(`exists KX_cleanUpAfterUnloadKestrix`){KX_cleanUpAfterUnloadKestrix;}", false,
            false);
        return closePackage();
    } catch (...) {
        return MS::kFailure;
    }
}
