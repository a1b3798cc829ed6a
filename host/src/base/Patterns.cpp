// Glob and regular-expression matching for the host's commands.
#include "base/Patterns.h"

#if defined(_WIN32)
#include <regex>
#else
#include <fnmatch.h>
#include <regex.h>
#endif

namespace hostsim {

#if defined(_WIN32)
namespace {
// Where the bracket expression at p ends (just past "]"), and whether it takes c; npos when
// the "[" opens no expression and stands for itself.
std::size_t bracketEnd(const std::string& p, std::size_t i, unsigned char c, bool& takes) {
    std::size_t j = i + 1;
    bool negate = j < p.size() && (p[j] == '!' || p[j] == '^');
    if (negate)
        ++j;
    bool any = false;
    for (bool first = true; j < p.size() && (first || p[j] != ']'); first = false) {
        unsigned char low = static_cast<unsigned char>(p[j]);
        if (low == '\\' && j + 1 < p.size())
            low = static_cast<unsigned char>(p[++j]);
        unsigned char high = low;
        if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
            j += 2;
            high = static_cast<unsigned char>(p[j]);
            if (high == '\\' && j + 1 < p.size())
                high = static_cast<unsigned char>(p[++j]);
        }
        any = any || (c >= low && c <= high);
        ++j;
    }
    if (j >= p.size())
        return std::string::npos;
    takes = any != negate;
    return j + 1;
}

bool globAt(const std::string& p, std::size_t i, const std::string& t, std::size_t k) {
    while (i < p.size()) {
        char c = p[i];
        if (c == '*') {
            while (i < p.size() && p[i] == '*')
                ++i;
            for (std::size_t from = k; from <= t.size(); ++from)
                if (globAt(p, i, t, from))
                    return true;
            return false;
        }
        if (k >= t.size())
            return false;
        if (c == '?') {
            ++i;
        } else if (c == '[') {
            bool takes = false;
            std::size_t end = bracketEnd(p, i, static_cast<unsigned char>(t[k]), takes);
            if (end == std::string::npos) {
                if (t[k] != '[')
                    return false;
                ++i;
            } else {
                if (!takes)
                    return false;
                i = end;
            }
        } else {
            if (c == '\\' && i + 1 < p.size())
                c = p[++i];
            if (t[k] != c)
                return false;
            ++i;
        }
        ++k;
    }
    return k == t.size();
}
} // namespace

bool globMatches(const std::string& pattern, const std::string& text) {
    return globAt(pattern, 0, text, 0);
}

RegexMatch firstRegexMatch(const std::string& pattern, const std::string& text) {
    RegexMatch r;
    try {
        std::regex re(pattern, std::regex::extended);
        r.valid = true;
        std::smatch m;
        if (std::regex_search(text, m, re))
            r.found = std::make_pair(static_cast<std::size_t>(m.position(0)),
                                     static_cast<std::size_t>(m.length(0)));
    } catch (const std::regex_error&) {
    }
    return r;
}
#else
bool globMatches(const std::string& pattern, const std::string& text) {
    return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

RegexMatch firstRegexMatch(const std::string& pattern, const std::string& text) {
    RegexMatch r;
    regex_t re;
    if (regcomp(&re, pattern.c_str(), REG_EXTENDED) != 0)
        return r;
    r.valid = true;
    regmatch_t m;
    if (regexec(&re, text.c_str(), 1, &m, 0) == 0 && m.rm_so >= 0)
        r.found = std::make_pair(static_cast<std::size_t>(m.rm_so),
                                 static_cast<std::size_t>(m.rm_eo - m.rm_so));
    regfree(&re);
    return r;
}
#endif

} // namespace hostsim
