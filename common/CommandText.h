// Building host command texts from values: every value pasted into a command is quoted and
// escaped, so no name or path can change what the command does.
#pragma once
#include <MString.h>

// The value as a double-quoted string literal of the host language.
inline MString quotedForCommand(const MString& value) {
    MString out("\"");
    const char* p = value.asChar();
    for (unsigned int i = 0; i < value.length(); ++i) {
        char c = p[i];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // A char on its own would go to the int overload and append its code.
            out += MString(&p[i], 1);
            break;
        }
    }
    out += "\"";
    return out;
}
