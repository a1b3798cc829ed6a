// Former name of hostsim/base/HostObject.h, still included by the plug-in loader
// (core/PluginLoader.h); remove once it includes the new name.
#pragma once
#include <hostsim/base/HostObject.h>
