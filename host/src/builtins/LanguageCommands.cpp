// Built-in commands of the language itself: exists, source, eval, match, gmatch, getenv,
// loadPlugin, unloadPlugin and quit.
#include <hostsim/Host.h>
#include <hostsim/Text.h>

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

// Why an extended regular expression is too complex to compile, or "" when it is fine. The size
// counts the atoms a compiled expression holds once bounded repetitions are expanded.
std::string regexTooComplex(const std::string& pattern) {
    std::vector<long> groups{0}; // size of each open group so far, outermost first
    long last = 0;               // size of the atom just read
    auto add = [&](long size) {
        groups.back() = std::min(groups.back() + size, kMaxRegexSize + 1);
        last = size;
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\') {
            ++i;
            add(1);
        } else if (c == '[') {
            std::size_t j = i + 1; // a bracket expression is one atom; "(" inside is a character
            if (j < pattern.size() && pattern[j] == '^')
                ++j;
            if (j < pattern.size() && pattern[j] == ']')
                ++j;
            while (j < pattern.size() && pattern[j] != ']')
                ++j;
            i = j;
            add(1);
        } else if (c == '(') {
            if (static_cast<int>(groups.size()) > kMaxGroupDepth)
                return "nests too deep";
            groups.push_back(0);
        } else if (c == ')' && groups.size() > 1) {
            long size = std::max(groups.back(), 1L);
            groups.pop_back();
            add(size);
        } else if (c == '{' && i + 1 < pattern.size() &&
                   std::isdigit(static_cast<unsigned char>(pattern[i + 1]))) {
            long bound = 0;
            std::size_t j = i + 1;
            for (; j < pattern.size() && pattern[j] != '}'; ++j) {
                if (std::isdigit(static_cast<unsigned char>(pattern[j]))) {
                    long n = 0;
                    while (j < pattern.size() &&
                           std::isdigit(static_cast<unsigned char>(pattern[j])) && n <= kMaxRepeat)
                        n = n * 10 + (pattern[j++] - '0');
                    --j;
                    bound = std::max(bound, n);
                }
            }
            if (bound > kMaxRepeat)
                return "repeats more than " + std::to_string(kMaxRepeat) + " times";
            i = j;
            long extra = std::min(last * std::max(bound - 1, 0L), kMaxRegexSize + 1);
            groups.back() = std::min(groups.back() + extra, kMaxRegexSize + 1);
            last = std::min(last * std::max(bound, 1L), kMaxRegexSize + 1);
        } else if (c == '+') {
            // "x+" compiles as "xx*": the atom once more.
            groups.back() = std::min(groups.back() + last, kMaxRegexSize + 1);
            last = std::min(last * 2, kMaxRegexSize + 1);
        } else if (c != '*' && c != '?' && c != '|') {
            add(1);
        }
        if (groups.back() > kMaxRegexSize)
            return "is too large";
    }
    return "";
}

std::string object(const MArgDatabase& db, unsigned int i) {
    MStringArray objs;
    db.getObjects(objs);
    return i < objs.length() ? objs[i].asChar() : std::string();
}

} // namespace

void registerLanguageCommands(Host& host) {
    auto& c = host.commands();

    addBuiltin(c, "exists", objects(1, 1),
               [&host](const MArgDatabase& db, const MArgList&, Value& r) {
                   std::string name = object(db, 0);
                   bool found = host.interpreter().procExists(name) || host.commands().find(name) ||
                                Interpreter::isLanguageFunction(name);
                   r = Value::ofInt(found ? 1 : 0);
                   return MStatus(MS::kSuccess);
               });

    addBuiltin(c, "source", objects(1, 1),
               [&host](const MArgDatabase& db, const MArgList&, Value&) {
                   return host.sourceFile(object(db, 0));
               });

    addBuiltin(c, "eval", objects(1, 0xffffffffu),
               [&host](const MArgDatabase& db, const MArgList&, Value& r) {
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
               });

    // match REGEX TEXT: the first part of TEXT that the expression matches, or "".
    addBuiltin(c, "match", objects(2, 2),
               [&host](const MArgDatabase& db, const MArgList&, Value& r) {
                   std::string pattern = object(db, 0);
                   std::string tooComplex = regexTooComplex(pattern);
                   if (!tooComplex.empty()) {
                       host.output().write(OutputKind::Error,
                                           "match: the regular expression " + tooComplex + ".");
                       return MStatus(MS::kFailure);
                   }
                   std::string text = object(db, 1);
                   RegexMatch m = firstRegexMatch(pattern, text);
                   if (!m.valid) {
                       host.output().write(OutputKind::Error,
                                           "match: bad regular expression \"" + pattern + "\".");
                       return MStatus(MS::kFailure);
                   }
                   r = Value::ofString(m.found ? text.substr(m.found->first, m.found->second)
                                               : std::string());
                   return MStatus(MS::kSuccess);
               });

    // gmatch TEXT PATTERN: 1 when the glob pattern (*, ?, [...]) matches the whole text.
    addBuiltin(c, "gmatch", objects(2, 2), [](const MArgDatabase& db, const MArgList&, Value& r) {
        r = Value::ofInt(globMatches(object(db, 1), object(db, 0)) ? 1 : 0);
        return MStatus(MS::kSuccess);
    });

    // warning TEXT shows a warning line and goes on; error TEXT shows an error line and fails,
    // which ends the script unless a catch holds it.
    addBuiltin(c, "warning", objects(1, 1),
               [&host](const MArgDatabase& db, const MArgList&, Value&) {
                   host.output().write(OutputKind::Warning, object(db, 0));
                   return MStatus(MS::kSuccess);
               });
    addBuiltin(c, "error", objects(1, 1), [&host](const MArgDatabase& db, const MArgList&, Value&) {
        host.output().write(OutputKind::Error, object(db, 0));
        return MStatus(MS::kFailure);
    });

    addBuiltin(c, "getenv", objects(1, 1), [](const MArgDatabase& db, const MArgList&, Value& r) {
        const char* v = std::getenv(object(db, 0).c_str());
        r = Value::ofString(v ? v : "");
        return MStatus(MS::kSuccess);
    });

    addBuiltin(c, "loadPlugin", objects(1, 1),
               [&host](const MArgDatabase& db, const MArgList&, Value& r) {
                   std::string loaded;
                   MStatus s = host.loadPlugin(object(db, 0), &loaded);
                   if (s)
                       r = Value::ofStringArray({loaded});
                   return s;
               });

    addBuiltin(c, "unloadPlugin", objects(1, 1),
               [&host](const MArgDatabase& db, const MArgList&, Value&) {
                   return host.unloadPlugin(object(db, 0));
               });

    MSyntax quit;
    quit.addFlag("-f", "-force");
    addBuiltin(c, "quit", quit, [&host](const MArgDatabase&, const MArgList&, Value&) {
        host.exit();
        host.requestQuit();
        return MStatus(MS::kSuccess);
    });
}

} // namespace hostsim
