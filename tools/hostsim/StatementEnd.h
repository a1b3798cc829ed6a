// Tells whether text typed at a terminal ends a statement, so that the runner can run each one
// as soon as it is typed.
#pragma once
#include <string>

// True when text holds a whole statement (or several): outside strings, comments and
// backquotes, every bracket is closed and the last character is ";" or "}". Text with nothing
// but blanks and comments is whole too.
bool endsStatement(const std::string& text);

// True when text holds nothing but blanks and comments.
bool isBlankText(const std::string& text);
