// Basic types and macros of the host API.
#pragma once
#include <cstddef>
#include <cstdint>

// One set of headers serves every host version: the build names the API version it follows
// (201650 for 2016 Extension 2, 201300 for 2013, ...).
#ifndef MAYA_API_VERSION
#error "MAYA_API_VERSION must be given by the build, e.g. -DMAYA_API_VERSION=201650"
#endif

#define OPENMAYA_EXPORT __attribute__((visibility("default")))
#define PLUGIN_EXPORT __attribute__((visibility("default")))

typedef std::uintptr_t MUintPtrSz;
typedef MUintPtrSz MCallbackId;

// The stand-in host's code reaches the private parts of the API classes through this class.
namespace hostsim {
struct ApiAccess;
struct ArgItems;
struct ArgParserState;
} // namespace hostsim
