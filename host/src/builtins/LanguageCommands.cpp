// Built-in commands of the language itself: exists, source, eval, match, gmatch, getenv,
// loadPlugin, unloadPlugin and quit.
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

#include "base/Patterns.h"
#include "builtins/CommandHelpers.h"
#include "builtins/Registration.h"
#include "lang/Interpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace hostsim {
namespace {

MSyntax objects(unsigned int min, unsigned int max) {
    MSyntax s;
    s.setObjectType(MSyntax::kStringObjects, min, max);
    return s;
}

// Compiling a regular expression recurses once per nested group and copies the atom of a
// bounded repetition ("x{3}") once per count and that of "x+" once, so nesting and size are held
// to what stays quick and small.
constexpr int kMaxGroupDepth = 100;
constexpr long kMaxRepeat = 255; // the least bound every regular expression library takes
constexpr long kMaxRegexSize = 20000;

// The size of an expression being read: the atoms of each open group so far, outermost first,
// and the size of the atom just read, each held at kMaxRegexSize + 1 once past it.
struct RegexSize {
    std::vector<long> groups{0};
    long last = 0;

    static long capped(long size) { return std::min(size, kMaxRegexSize + 1); }
    void add(long size) {
        groups.back() = capped(groups.back() + size);
        last = size;
    }
    void closeGroup() {
        long size = std::max(groups.back(), 1L);
        groups.pop_back();
        add(size);
    }
    // "x{bound}": the atom bound times in all.
    void repeat(long bound) {
        groups.back() = capped(groups.back() + capped(last * std::max(bound - 1, 0L)));
        last = capped(last * std::max(bound, 1L));
    }
    // "x+" compiles as "xx*": the atom once more.
    void plus() {
        groups.back() = capped(groups.back() + last);
        last = capped(last * 2);
    }
};

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The index of the "]" that ends the bracket expression opening at i (or the pattern's end).
// A bracket expression is one atom; "(" inside it is a character.
std::size_t bracketEnd(const std::string& pattern, std::size_t i) {
    std::size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '^')
        ++j;
    if (j < pattern.size() && pattern[j] == ']')
        ++j;
    while (j < pattern.size() && pattern[j] != ']')
        ++j;
    return j;
}

// The largest number of the bound "{m}" or "{m,n}" opening at i, each number read no further
// than just past kMaxRepeat; i moves to its "}" (or the pattern's end).
long boundAt(const std::string& pattern, std::size_t& i) {
    long bound = 0;
    std::size_t j = i + 1;
    for (; j < pattern.size() && pattern[j] != '}'; ++j) {
        if (!isDigit(pattern[j]))
            continue;
        long n = 0;
        while (j < pattern.size() && isDigit(pattern[j]) && n <= kMaxRepeat)
            n = n * 10 + (pattern[j++] - '0');
        --j;
        bound = std::max(bound, n);
    }
    i = j;
    return bound;
}

// Why an extended regular expression is too complex to compile, or "" when it is fine. The size
// counts the atoms a compiled expression holds once bounded repetitions are expanded.
std::string regexTooComplex(const std::string& pattern) {
    RegexSize size;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\') {
            ++i;
            size.add(1);
        } else if (c == '[') {
            i = bracketEnd(pattern, i);
            size.add(1);
        } else if (c == '(') {
            if (static_cast<int>(size.groups.size()) > kMaxGroupDepth)
                return "nests too deep";
            size.groups.push_back(0);
        } else if (c == ')' && size.groups.size() > 1) {
            size.closeGroup();
        } else if (c == '{' && i + 1 < pattern.size() && isDigit(pattern[i + 1])) {
            long bound = boundAt(pattern, i);
            if (bound > kMaxRepeat)
                return "repeats more than " + std::to_string(kMaxRepeat) + " times";
            size.repeat(bound);
        } else if (c == '+') {
            size.plus();
        } else if (c != '*' && c != '?' && c != '|') {
            size.add(1);
        }
        if (size.groups.back() > kMaxRegexSize)
            return "is too large";
    }
    return "";
}

std::string object(const MArgDatabase& db, unsigned int i) {
    MStringArray objs;
    db.getObjects(objs);
    return i < objs.length() ? objs[i].asChar() : std::string();
}

MSyntax oneObject() {
    return objects(1, 1);
}
MSyntax twoObjects() {
    return objects(2, 2);
}
MSyntax someObjects() {
    return objects(1, 0xffffffffu);
}

MStatus exists(Host& host, const MArgDatabase& db, Value& r) {
    std::string name = object(db, 0);
    bool found = host.interpreter().procExists(name) || host.commands().find(name) ||
                 Interpreter::isLanguageFunction(name);
    r = Value::ofInt(found ? 1 : 0);
    return MS::kSuccess;
}

MStatus source(Host& host, const MArgDatabase& db, Value&) {
    return host.sourceFile(object(db, 0));
}

// eval TEXT...: runs the words joined by blanks as host-language text.
MStatus eval(Host& host, const MArgDatabase& db, Value& r) {
    MStringArray objs;
    db.getObjects(objs);
    std::string text;
// GCC 12 at -O3 reports a false -Wrestrict inside std::string for "text" + std::string&&
// (GCC bug 105329); the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (const auto& s : hostsim::items(objs))
        text += (text.empty() ? "" : " ") + std::string(s.asChar());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return host.execute(text, &r);
}

// match REGEX TEXT: the first part of TEXT that the expression matches, or "".
MStatus match(Host& host, const MArgDatabase& db, Value& r) {
    std::string pattern = object(db, 0);
    std::string tooComplex = regexTooComplex(pattern);
    if (!tooComplex.empty())
        return fail(host, "match: the regular expression " + tooComplex + ".");
    std::string text = object(db, 1);
    RegexMatch m = firstRegexMatch(pattern, text);
    if (!m.valid)
        return fail(host, "match: bad regular expression \"" + pattern + "\".");
    r = Value::ofString(m.found ? text.substr(m.found->first, m.found->second) : std::string());
    return MS::kSuccess;
}

// gmatch TEXT PATTERN: 1 when the glob pattern (*, ?, [...]) matches the whole text.
MStatus gmatch(Host&, const MArgDatabase& db, Value& r) {
    r = Value::ofInt(globMatches(object(db, 1), object(db, 0)) ? 1 : 0);
    return MS::kSuccess;
}

// warning TEXT shows a warning line and goes on; error TEXT shows an error line and fails,
// which ends the script unless a catch holds it.
MStatus warning(Host& host, const MArgDatabase& db, Value&) {
    host.output().write(OutputKind::Warning, object(db, 0));
    return MS::kSuccess;
}
MStatus error(Host& host, const MArgDatabase& db, Value&) {
    return fail(host, object(db, 0));
}

MStatus getenvCommand(Host&, const MArgDatabase& db, Value& r) {
    const char* v = std::getenv(object(db, 0).c_str());
    r = Value::ofString(v ? v : "");
    return MS::kSuccess;
}

MStatus loadPlugin(Host& host, const MArgDatabase& db, Value& r) {
    std::string loaded;
    MStatus s = host.loadPlugin(object(db, 0), &loaded);
    if (s)
        r = Value::ofStringArray({loaded});
    return s;
}

MStatus unloadPlugin(Host& host, const MArgDatabase& db, Value&) {
    return host.unloadPlugin(object(db, 0));
}

MSyntax quitSyntax() {
    MSyntax quit;
    quit.addFlag("-f", "-force");
    return quit;
}
MStatus quit(Host& host, const MArgDatabase&, Value&) {
    host.exit();
    host.requestQuit();
    return MS::kSuccess;
}

const BuiltinCommand kLanguageCommands[] = {
    {"exists", oneObject, exists},
    {"source", oneObject, source},
    {"eval", someObjects, eval},
    {"match", twoObjects, match},
    {"gmatch", twoObjects, gmatch},
    {"warning", oneObject, warning},
    {"error", oneObject, error},
    {"getenv", oneObject, getenvCommand},
    {"loadPlugin", oneObject, loadPlugin},
    {"unloadPlugin", oneObject, unloadPlugin},
    {"quit", quitSyntax, quit},
};

} // namespace

void registerLanguageCommands(Host& host) {
    addBuiltins(host, kLanguageCommands);
}

} // namespace hostsim
