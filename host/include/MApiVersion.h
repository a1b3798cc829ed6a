// The API version text each plug-in module carries; the host reads it before it calls
// initializePlugin. MFnPlugin.h includes this header, so a plug-in includes MFnPlugin.h in one
// source file only (or defines MNoVersionString before including it elsewhere).
#pragma once
#include <MTypes.h>

#ifndef MNoVersionString
#define MApiVersionQuote_(v) #v
#define MApiVersionText_(v) MApiVersionQuote_(v)
extern "C" PLUGIN_EXPORT const char MApiVersion[];
const char MApiVersion[] = MApiVersionText_(MAYA_API_VERSION);
#endif
