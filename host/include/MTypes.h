// Basic types and macros of the host API.
#pragma once
#include <cstddef>
#include <cstdint>

// One set of headers serves every host version: the build names the API version it follows
// (201650 for 2016 Extension 2, 201300 for 2013, ...).
#ifndef MAYA_API_VERSION
#error "MAYA_API_VERSION must be given by the build, e.g. -DMAYA_API_VERSION=201650"
#endif

#if defined(_WIN32)
// The host's libraries are DLLs whose symbols the plug-ins import; a plug-in DLL exports its
// entry points.
#define OPENMAYA_EXPORT
#define PLUGIN_EXPORT __declspec(dllexport)
#else
#define OPENMAYA_EXPORT __attribute__((visibility("default")))
#define PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

typedef std::uintptr_t MUintPtrSz;
typedef MUintPtrSz MCallbackId;

// The stand-in host's code reaches the private parts of the API classes through this class.
namespace hostsim {
struct ApiAccess;
struct TextAccess;
struct ArgItems;
struct ArgParserState;
} // namespace hostsim
