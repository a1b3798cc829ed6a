// Positions in host texts: the host's character-counted members (numChars, indexW, rindexW,
// substringW) where the host has them, from 2010 on, and its byte-counted ones on older hosts,
// whose texts are 8-bit.
#pragma once
#include <MString.h>

#include <cstring>

inline int charCount(const MString& text) {
#if MAYA_API_VERSION >= 201000
    return static_cast<int>(text.numChars());
#else
    return static_cast<int>(text.length());
#endif
}

inline int charIndex(const MString& text, char c) {
#if MAYA_API_VERSION >= 201000
    return text.indexW(c);
#else
    return text.index(c);
#endif
}

// Characters from start to end, both included.
inline MString charRange(const MString& text, int start, int end) {
#if MAYA_API_VERSION >= 201000
    return text.substringW(start, end);
#else
    return text.substring(start, end);
#endif
}

// The first and the last place of a text in another; -1 when it is not there.
inline int textIndex(const MString& text, const MString& find) {
#if MAYA_API_VERSION >= 201000
    return text.indexW(find);
#else
    const char* at = std::strstr(text.asChar(), find.asChar());
    return at ? static_cast<int>(at - text.asChar()) : -1;
#endif
}

inline int textRindex(const MString& text, const MString& find) {
#if MAYA_API_VERSION >= 201000
    return text.rindexW(find);
#else
    int last = -1;
    for (const char* at = std::strstr(text.asChar(), find.asChar()); at;
         at = std::strstr(at + 1, find.asChar()))
        last = static_cast<int>(at - text.asChar());
    return last;
#endif
}
