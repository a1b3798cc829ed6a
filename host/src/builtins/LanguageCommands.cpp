// Built-in commands of the language itself: exists, source, eval, match, gmatch, getenv,
// loadPlugin, unloadPlugin and quit.
#include <hostsim/Host.h>

#include "lang/Interpreter.h"

#include <cstdlib>
#include <fnmatch.h>
#include <regex>

namespace hostsim {
namespace {

MSyntax objects(unsigned int min, unsigned int max) {
    MSyntax s;
    s.setObjectType(MSyntax::kStringObjects, min, max);
    return s;
}

std::string object(const MArgDatabase& db, unsigned int i) {
    MStringArray objs;
    db.getObjects(objs);
    return i < objs.length() ? objs[i].asChar() : std::string();
}

} // namespace

void registerLanguageCommands(Host& host) {
    auto& c = host.commands();

    c.addBuiltin("exists", objects(1, 1),
                 [&host](const MArgDatabase& db, const MArgList&, Value& r) {
                     std::string name = object(db, 0);
                     bool found = host.interpreter().procExists(name) ||
                                  host.commands().find(name) || Interpreter::isIntrinsic(name);
                     r = Value::ofInt(found ? 1 : 0);
                     return MStatus(MS::kSuccess);
                 });

    c.addBuiltin("source", objects(1, 1), [&host](const MArgDatabase& db, const MArgList&, Value&) {
        return host.sourceFile(object(db, 0));
    });

    c.addBuiltin("eval", objects(1, 0xffffffffu),
                 [&host](const MArgDatabase& db, const MArgList&, Value& r) {
                     MStringArray objs;
                     db.getObjects(objs);
                     std::string text;
                     for (const auto& s : objs)
                         text += (text.empty() ? "" : " ") + std::string(s.asChar());
                     return host.execute(text, &r);
                 });

    // match REGEX TEXT: the first part of TEXT that the expression matches, or "".
    c.addBuiltin(
        "match", objects(2, 2), [&host](const MArgDatabase& db, const MArgList&, Value& r) {
            try {
                std::regex re(object(db, 0), std::regex::extended);
                std::smatch m;
                std::string text = object(db, 1);
                r = Value::ofString(std::regex_search(text, m, re) ? m.str(0) : std::string());
                return MStatus(MS::kSuccess);
            } catch (const std::regex_error&) {
                host.output().write(OutputKind::Error,
                                    "match: bad regular expression \"" + object(db, 0) + "\".");
                return MStatus(MS::kFailure);
            }
        });

    // gmatch TEXT PATTERN: 1 when the glob pattern (*, ?, [...]) matches the whole text.
    c.addBuiltin("gmatch", objects(2, 2), [](const MArgDatabase& db, const MArgList&, Value& r) {
        r = Value::ofInt(fnmatch(object(db, 1).c_str(), object(db, 0).c_str(), 0) == 0 ? 1 : 0);
        return MStatus(MS::kSuccess);
    });

    c.addBuiltin("getenv", objects(1, 1), [](const MArgDatabase& db, const MArgList&, Value& r) {
        const char* v = std::getenv(object(db, 0).c_str());
        r = Value::ofString(v ? v : "");
        return MStatus(MS::kSuccess);
    });

    c.addBuiltin("loadPlugin", objects(1, 1),
                 [&host](const MArgDatabase& db, const MArgList&, Value& r) {
                     std::string loaded;
                     MStatus s = host.loadPlugin(object(db, 0), &loaded);
                     if (s)
                         r = Value::ofStringArray({loaded});
                     return s;
                 });

    c.addBuiltin("unloadPlugin", objects(1, 1),
                 [&host](const MArgDatabase& db, const MArgList&, Value&) {
                     return host.unloadPlugin(object(db, 0));
                 });

    MSyntax quit;
    quit.addFlag("-f", "-force");
    c.addBuiltin("quit", quit, [&host](const MArgDatabase&, const MArgList&, Value&) {
        host.exit();
        host.requestQuit();
        return MStatus(MS::kSuccess);
    });
}

} // namespace hostsim
