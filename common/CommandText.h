// Building host command texts from values: every value pasted into a command is quoted and
// escaped, so no name or path can change what the command does.
#pragma once
#include <MString.h>

// The escape of a character that can't stand as itself in a string literal, or nullptr.
inline const char* escapeInCommand(char c) {
    switch (c) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        return nullptr;
    }
}

// The value as a double-quoted string literal of the host language. The value's 8-bit text is
// read with its own length, which counts that text's bytes (length() need not, where the
// 8-bit text is another encoding than the string's own), and the characters between escapes
// are appended as runs.
inline MString quotedForCommand(const MString& value) {
    MString out("\"");
    int size = 0;
    const char* p = value.asChar(size);
    int runStart = 0;
    for (int i = 0; i < size; ++i) {
        const char* escape = escapeInCommand(p[i]);
        if (!escape)
            continue;
        if (i > runStart)
            out += MString(p + runStart, i - runStart);
        out += escape;
        runStart = i + 1;
    }
    if (size > runStart)
        out += MString(p + runStart, size - runStart);
    out += "\"";
    return out;
}
