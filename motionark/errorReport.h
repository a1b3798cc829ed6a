// The backup plug-in's error report: a line-numbered error on the script output and on the
// process's standard error stream.
#pragma once
#include <MString.h>

// Source names that the reports give.
inline constexpr const char* kSourceMotionArk = ".\\motionArk";
inline constexpr const char* kSourceAnimUtil = ".\\animUtil";
inline constexpr const char* kSourceConstraintRescue = ".\\constraintRescue";
inline constexpr const char* kSourceUseRescue = ".\\useRescue";

// "[MotionArk] " + message + ",File: " + source + " Line:" + line.
MString formatErrorMessage(const MString& message, const MString& source, int line);

// Messages and line numbers are host-visible texts users' scripts match on: keep them as they are.
// Shows the formatted text as a host error, then writes a line break, "Error: " and the text to
// standard error, with no line break after it.
void reportError(const MString& message, const MString& source, int line);
