// The one-line error text of the suite loader: prefix, message, source unit and line number.
#pragma once
#include <MString.h>

MString commandErrorText(const MString& message, const MString& sourceName, unsigned int line);

// Shows the error text of a message reported by the command's source unit. Messages and line
// numbers are host-visible texts users' scripts match on: keep them as they are.
void showCommandError(const MString& message, unsigned int line);
