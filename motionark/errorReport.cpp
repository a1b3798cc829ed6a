#include "errorReport.h"

#include <MGlobal.h>

#include <iostream>

MString formatErrorMessage(const MString& message, const MString& source, int line) {
    MString text("[MotionArk] ");
    text += message;
    text += ",File: ";
    text += source;
    text += " Line:";
    text += line;
    return text;
}

void reportError(const MString& message, const MString& source, int line) {
    MString text = formatErrorMessage(message, source, line);
    MGlobal::displayError(text);
    std::cerr << '\n' << std::flush << "Error: " << text.asChar();
}
