// Load and unload of the camera tool plug-in.
#include "CursorSource.h"
#include "lensPeekContext.h"
#include "lensPeekContextCommand.h"

#include <PluginCommands.h>

#include <MFnPlugin.h>
#include <MGlobal.h>
#include <MMessage.h>
#include <MObject.h>

namespace {
constexpr PluginCommand kCommands[] = {
    {lensPeekContextCommand::kName, lensPeekContextCommand::creator, nullptr,
     PluginCommand::Kind::Context},
};
} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Kestrix", "1.1", "Any");
    // The tool's cursor files ship next to the plug-in.
    setCursorFolder(plugin.loadPath());
    return registerCommands(plugin, kCommands, "[Kestrix] Error on registering lensPeek Tool :(");
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MGlobal::executeCommand("KX_lensPeek_Delete;", false, false);
    for (unsigned int i = 0; i < callbackIds.length(); ++i)
        if (callbackIds[i] != 0)
            MMessage::removeCallback(callbackIds[i]);
    // The host deletes the contexts after this: they must not remove these callbacks again.
    callbackIds.clear();
    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    return deregisterCommands(plugin, kCommands,
                              "[Kestrix] Error on deregistering lensPeek Tool :(");
}
