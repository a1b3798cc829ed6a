// The two kinds of patterns the host's commands take: globs (gmatch, getFileList -filespec) and
// extended regular expressions (match). The system's matchers where it has them (POSIX fnmatch
// and regcomp); on Windows a glob matcher of the same rules and the standard library's POSIX
// extended grammar.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace hostsim {

// Whether the glob pattern ("*", "?", "[...]" with "!" or "^" for "not", "\" quoting the next
// character) matches the whole text.
bool globMatches(const std::string& pattern, const std::string& text);

struct RegexMatch {
    bool valid = false;                                       // the expression compiled
    std::optional<std::pair<std::size_t, std::size_t>> found; // start and length of the match
};
// The leftmost, longest part of the text that the extended regular expression matches.
RegexMatch firstRegexMatch(const std::string& pattern, const std::string& text);

} // namespace hostsim
