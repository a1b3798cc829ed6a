// A command's flags as one table: names, argument types, the modes a flag acts in, its place in
// the order of precedence and its handler. The command's syntax, the order in which its flags
// are looked at and the dispatch to their handlers all come from that table, so a flag is only
// ever handled by its own row.
#pragma once
#include <MArgDatabase.h>
#include <MArgList.h>
#include <MArgParser.h>
#include <MPxCommand.h>
#include <MStatus.h>
#include <MString.h>
#include <MStringArray.h>
#include <MSyntax.h>
#include <MTypes.h>

#include <span>

// The invocations a flag acts in.
enum class FlagMode {
    Query,        // query mode only
    Edit,         // outside query mode only
    QueryAndEdit, // both; its arguments are read outside query mode only
    Any,          // both, reading its arguments in query mode too
};

// What a handler is given: the parsed arguments, its own flag (short name), the mode and the
// object the dispatch acts for (a context command's flags act on that command; null otherwise).
struct FlagCall {
    const MArgParser& args;
    const char* flag;
    bool query;
    void* target = nullptr;
};

using FlagHandler = MStatus (*)(const FlagCall& call);

struct CommandFlag {
    const char* shortName;
    const char* longName;
    MSyntax::MArgType arg1;
    MSyntax::MArgType arg2;
    FlagMode mode;
    int precedence; // 0 is looked at first; every row has its own number below the row count
    FlagHandler handle;
};

// How the flags that are set are handled.
enum class FlagDispatch {
    FirstSet,          // only the first flag set, in order of precedence
    EveryOutsideQuery, // in query mode the first set; otherwise every flag set, in order
};

// True when the precedence numbers are 0 to count - 1, each once (checked at compile time by
// each command).
constexpr bool precedenceIsComplete(std::span<const CommandFlag> flags) {
    for (std::size_t rank = 0; rank < flags.size(); ++rank) {
        int rows = 0;
        for (const CommandFlag& f : flags)
            if (f.precedence == static_cast<int>(rank))
                ++rows;
        if (rows != 1)
            return false;
    }
    return true;
}

// A flag that acts in query mode and takes arguments.
constexpr bool readsArgumentsInQuery(const CommandFlag& f) {
    return f.arg1 != MSyntax::kNoArg && (f.mode == FlagMode::Query || f.mode == FlagMode::Any);
}

// Adds the flags in table order; a flag that cannot be added leaves it and the later ones out.
// A flag that acts in query mode with arguments reads them there too: hosts from 2011 on parse
// them when the syntax asks for it; older hosts give a flag no arguments in query mode, and the
// word after it reaches the command as its object (see syntaxWithFlags and getFlagText).
inline MStatus addFlags(MSyntax& syntax, std::span<const CommandFlag> flags) {
    for (const CommandFlag& f : flags) {
        MStatus status = syntax.addFlag(f.shortName, f.longName, f.arg1, f.arg2);
        if (!status)
            return status;
#if MAYA_API_VERSION >= 201100
        if (readsArgumentsInQuery(f))
            syntax.makeFlagQueryWithFullArgs(f.shortName, false);
#endif
    }
    return MS::kSuccess;
}

// A syntax with query and edit modes and the flags of the table. On hosts before 2011 a table
// with a flag that reads its argument in query mode also takes one string object: that argument.
inline MSyntax syntaxWithFlags(std::span<const CommandFlag> flags) {
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.enableEdit(true);
    addFlags(syntax, flags);
#if MAYA_API_VERSION < 201100
    for (const CommandFlag& f : flags)
        if (readsArgumentsInQuery(f)) {
            syntax.setObjectType(MSyntax::kStringObjects, 0, 1);
            break;
        }
#endif
    return syntax;
}

// The string argument `index` of the call's flag. On hosts before 2011 a flag has no arguments
// in query mode, and its first one is the command's object.
inline MStatus getFlagText(const FlagCall& call, unsigned int index, MString& text) {
    MStatus status = call.args.getFlagArgument(call.flag, index, text);
#if MAYA_API_VERSION < 201100
    if (!status && call.query && index == 0) {
        MStringArray objects;
        if (call.args.getObjects(objects) && objects.length() == 1) {
            text = objects[0];
            return MS::kSuccess;
        }
    }
#endif
    return status;
}

inline bool actsIn(FlagMode mode, bool query) {
    switch (mode) {
    case FlagMode::Query:
        return query;
    case FlagMode::Edit:
        return !query;
    default:
        return true;
    }
}

// Looks at the flags in order of precedence and runs the handlers of those set, as `how` says.
// A flag set in a mode it does not act in ends the dispatch with wrongMode. anySet tells whether
// any flag was set. A failed handler, or a failed look at a flag, ends the dispatch with its
// status. Each handler is given `target`.
inline MStatus dispatchFlags(std::span<const CommandFlag> flags, const MArgParser& args, bool query,
                             FlagDispatch how, MStatus wrongMode, bool& anySet,
                             void* target = nullptr) {
    anySet = false;
    for (std::size_t rank = 0; rank < flags.size(); ++rank) {
        for (const CommandFlag& f : flags) {
            if (f.precedence != static_cast<int>(rank))
                continue;
            MStatus status;
            bool set = args.isFlagSet(f.shortName, &status);
            if (!status)
                return status;
            if (!set)
                continue;
            anySet = true;
            if (!actsIn(f.mode, query))
                return wrongMode;
            status = f.handle(FlagCall{args, f.shortName, query, target});
            if (!status || query || how == FlagDispatch::FirstSet)
                return status;
        }
    }
    return MS::kSuccess;
}

// A command's run: parses the arguments over its syntax, reads the mode and dispatches the flags
// (see dispatchFlags). A failed parse fails before any flag is looked at.
inline MStatus runFlags(const MSyntax& syntax, const MArgList& argList,
                        std::span<const CommandFlag> flags, FlagDispatch how, MStatus wrongMode,
                        bool& anySet) {
    anySet = false;
    MStatus status;
    MArgDatabase args(syntax, argList, &status);
    if (!status)
        return status;
    bool query = args.isQuery(&status);
    if (!status)
        return status;
    return dispatchFlags(flags, args, query, how, wrongMode, anySet);
}
