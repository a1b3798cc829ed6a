// Former name of hostsim/api/ApiAccess.h, still included by the plug-in loader
// (core/PluginLoader.cpp); remove once it includes the new name.
#pragma once
#include <hostsim/api/ApiAccess.h>
