// The one-line error text of the suite loader: prefix, message, source unit and line number.
#pragma once
#include <MString.h>

#include <string>

MString commandErrorText(const MString& message, const MString& sourceName, unsigned int line);

// Shows the error text of a message reported by the command's source unit. Messages and line
// numbers are host-visible texts users' scripts match on: keep them as they are.
void showCommandError(const MString& message, unsigned int line);

// Shows the reason of a failure as a warning line, "[Kestrix] " and the reason, before the
// error line of the failure. Nothing is shown for an empty reason.
void showFailureReason(const std::string& reason);
