/*
 * Decides whether typed text is a complete statement, or only blanks and comments, from one scan.
 * The scan tracks bracket depth, strings, backquotes, block comments and the last meaningful
 * character.
 */
#include "StatementEnd.h"

#include <cctype>

namespace {

struct Scan {
    int depth = 0;         // open ( [ { not yet closed
    bool inString = false; // inside "..."
    bool inBackquote = false;
    bool inBlockComment = false;
    char last = 0; // the last character outside strings and comments, not a blank
};

Scan scan(const std::string& text) {
    Scan s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (s.inBlockComment) {
            if (c == '*' && next == '/') {
                s.inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (s.inString) {
            // Skips the escaped character, so an escaped quote does not close the string.
            if (c == '\\')
                ++i; // the escaped character
            else if (c == '"') {
                s.inString = false;
                s.last = c;
            }
            continue;
        }
        // A line comment is skipped up to its newline and never sets last, so "x; // note" still
        // ends with ';'.
        if (c == '/' && next == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            s.inBlockComment = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (c == '"')
            s.inString = true;
        else if (c == '`')
            s.inBackquote = !s.inBackquote;
        else if (c == '(' || c == '[' || c == '{')
            ++s.depth;
        else if (c == ')' || c == ']' || c == '}')
            --s.depth;
        s.last = c;
    }
    return s;
}

} // namespace

bool endsStatement(const std::string& text) {
    Scan s = scan(text);
    if (s.inString || s.inBackquote || s.inBlockComment)
        return false;
    // A closing bracket too many cannot be mended by more text: the interpreter reports it.
    if (s.depth < 0 || s.last == 0)
        return true;
    // For example, "f(1);" ends a statement; "if (x) {" has depth 1 and does not; "print 1" waits
    // for its ';'.
    return s.depth == 0 && (s.last == ';' || s.last == '}');
}

bool isBlankText(const std::string& text) {
    Scan s = scan(text);
    // An unclosed block comment still counts as blank, since it never sets last.
    return s.last == 0 && !s.inString;
}
