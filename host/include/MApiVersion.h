// Version of the host API a build targets, and the export marker for plug-in entry points.
#pragma once

#ifndef HOST_API_VERSION
#error "HOST_API_VERSION must be defined by the build"
#endif

#define MAYA_API_VERSION HOST_API_VERSION
#define HOST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#define HOST_API __attribute__((visibility("default")))
#define OPENMAYA_EXPORT __attribute__((visibility("default")))
