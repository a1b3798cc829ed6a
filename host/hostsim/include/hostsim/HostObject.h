// Former name of hostsim/base/HostObject.h, still included by the plug-in loader
// (core/PluginLoader.cpp and .h); remove once those include the new name.
#pragma once
#include <hostsim/base/HostObject.h>
