// Entry glue shared by every plug-in module: the exported API version text the host checks
// before it calls initializePlugin. The host answers MFnPlugin::loadPath from the path it
// loaded the module from, so the module needs no handle of its own.
#include <MApiVersion.h>

HOST_PLUGIN_EXPORT const char MApiVersion[] = HOST_API_VERSION_TEXT;
