/*
 * Builds the loader's one-line error text and shows errors and failure reasons through the host's
 * display calls.
 */
#include "CommandError.h"

#include <files/FileSystem.h>

#include <MGlobal.h>

MString commandErrorText(const MString& message, const MString& sourceName, unsigned int line) {
    MString text("[Kestrix] ");
    text += message;
    text += "  @ [File: ";
    text += sourceName;
    text += " Line:";
    text += line;
    text += "]";
    return text;
}

void showCommandError(const MString& message, unsigned int line) {
    MGlobal::displayError(commandErrorText(message, ".\\KestrixCmd", line));
}

void showFailureReason(const std::string& reason) {
    if (!reason.empty())
        MGlobal::displayWarning(MString("[Kestrix] ") + MString(files::toHostText(reason).c_str()));
}
