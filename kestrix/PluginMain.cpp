// Entry points of the Kestrix plug-in module.
#include "KestrixCmd.h"
#include "ScriptPackage.h"

#include <MFnPlugin.h>
#include <MGlobal.h>
#include <MObject.h>
#include <MTypes.h>

namespace {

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
        MStatus status =
            plugin.registerCommand("Kestrix", KestrixCmd::creator, KestrixCmd::newSyntax);
        if (!status) {
            status.perror("[Kestrix] Error on registering Kestrix Command :(");
            return status;
        }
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
        MStatus status = plugin.deregisterCommand("Kestrix");
        if (!status)
            status.perror("[Kestrix] Deregister Kestrix Command error.");
        MGlobal::executeCommand(
            "if(`exists KX_cleanUpAfterUnloadKestrix`){KX_cleanUpAfterUnloadKestrix;}", false,
            false);
        return closePackage();
    } catch (...) {
        return MS::kFailure;
    }
}
