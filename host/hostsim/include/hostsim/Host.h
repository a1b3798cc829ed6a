// Former name of hostsim/core/Host.h, still included by the plug-in loader (core/PluginLoader.cpp);
// remove once it includes the new name.
#pragma once
#include <hostsim/core/Host.h>
