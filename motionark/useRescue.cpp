#include "useRescue.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"
#include "rescueBrowse.h"

#include <MArgDatabase.h>

namespace {

// In which invocations a flag acts.
enum class Acts { Query, Edit, QueryAndEdit, Any };

struct FlagInfo {
    const char* shortName;
    const char* longName;
    MSyntax::MArgType arg1;
    MSyntax::MArgType arg2;
    Acts acts;
};

// In declaration order.
constexpr FlagInfo kFlags[] = {
    {"-cdi", "-currentDateInt", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-cdd", "-currentDateForDisplay", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-dir", "-Directory", MSyntax::kString, MSyntax::kNoArg, Acts::QueryAndEdit},
    {"-add", "-addToResult", MSyntax::kString, MSyntax::kNoArg, Acts::Edit},
    {"-ini", "-initialize", MSyntax::kString, MSyntax::kDouble, Acts::Edit},
    {"-arp", "-addRescuePoints", MSyntax::kString, MSyntax::kNoArg, Acts::Edit},
    {"-ap", "-allPoints", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-apd", "-allPointsForDisplay", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-apa", "-allPointsDateForDisplay", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-arn", "-allRescuePointsNumber", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-con", "-consNumber", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-ius", "-initializeUsed", MSyntax::kString, MSyntax::kNoArg, Acts::Edit},
    {"-del", "-isDeleted", MSyntax::kString, MSyntax::kNoArg, Acts::Query},
    {"-uac", "-usedAnicFiles", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-uch", "-usedCharacter", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-uan", "-usedAnicNumber", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-uco", "-usedConstraint", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-ucd", "-usedConstraintForDisplay", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-uca", "-usedConstraintDateForDisplay", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-ucn", "-usedConsNumber", MSyntax::kNoArg, MSyntax::kNoArg, Acts::Query},
    {"-aon", "-anicObjectName", MSyntax::kString, MSyntax::kNoArg, Acts::Any},
    {"-rd", "-removeDirectory", MSyntax::kString, MSyntax::kNoArg, Acts::Any},
};

// The order in which doIt looks for the first flag set: -initialize before -addToResult.
constexpr const char* kLookupOrder[] = {
    "-cdi", "-cdd", "-dir", "-ini", "-add", "-arp", "-ap",  "-apd", "-apa", "-arn", "-con",
    "-ius", "-del", "-uac", "-uch", "-uan", "-uco", "-ucd", "-uca", "-ucn", "-aon", "-rd"};

const FlagInfo& flagInfo(const char* shortName) {
    for (const FlagInfo& f : kFlags)
        if (MString(f.shortName) == shortName)
            return f;
    return kFlags[0];
}

bool actsIn(Acts acts, bool query) {
    switch (acts) {
    case Acts::Query:
        return query;
    case Acts::Edit:
        return !query;
    default:
        return true;
    }
}

} // namespace

void* useRescue::creator() {
    return new useRescue;
}

MSyntax useRescue::newSyntax() {
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.enableEdit(true);
    for (const FlagInfo& f : kFlags) {
        syntax.addFlag(f.shortName, f.longName, f.arg1, f.arg2);
        // These read their argument in query mode too.
        if (f.arg1 != MSyntax::kNoArg && (f.acts == Acts::Query || f.acts == Acts::Any))
            syntax.makeFlagQueryWithFullArgs(f.shortName, false);
    }
    return syntax;
}

MStatus useRescue::doIt(const MArgList& args) {
    MStatus status;
    MArgDatabase db(syntax(), args, &status);
    if (!status)
        return status;
    bool query = db.isQuery(&status);
    if (!status)
        return status;

    const char* flag = nullptr;
    for (const char* f : kLookupOrder)
        if (db.isFlagSet(f)) {
            flag = f;
            break;
        }
    if (!flag || !actsIn(flagInfo(flag).acts, query))
        return MS::kSuccess;

    rescuePointStore& store = rescueStore;
    const MString name(flag);
    MString text;
    if (name == "-cdi") {
        setResult(store.sceneFileDate());
    } else if (name == "-cdd") {
        setResult(store.getCurrentDateText());
    } else if (name == "-dir") {
        if (query) {
            if (browseDirectory.length() == 0)
                browseDirectory = backupRoot;
            setResult(browseDirectory);
        } else {
            status = db.getFlagArgument(flag, 0, text);
            if (!status)
                return status;
            int n = static_cast<int>(text.numChars());
            if (n == 0 || text.substringW(n - 1, n - 1) != "/")
                text += "/";
            browseDirectory = text;
        }
    } else if (name == "-ini") {
        double since = 0;
        status = db.getFlagArgument(flag, 0, text);
        if (status)
            status = db.getFlagArgument(flag, 1, since);
        if (!status)
            return status;
        initializeAllPoints(store, text, since);
    } else if (name == "-add" || name == "-arp") {
        status = db.getFlagArgument(flag, 0, text);
        if (!status)
            return status;
        addRescuePoints(store, text);
    } else if (name == "-ap") {
        setResult(store.getAllPoints());
    } else if (name == "-apd") {
        setResult(store.getAllPointLabels());
    } else if (name == "-apa") {
        setResult(store.getAllPointDates());
    } else if (name == "-arn") {
        setResult(store.allPointsCount);
    } else if (name == "-con") {
        setResult(store.consNumber);
    } else if (name == "-ius") {
        status = db.getFlagArgument(flag, 0, text);
        if (!status)
            return status;
        MStringArray folders;
        text.split('|', folders);
        initializeUsed(store, folders);
    } else if (name == "-del") {
        status = db.getFlagArgument(flag, 0, text);
        if (!status)
            return status;
        setResult(isDeletedFile(text));
    } else if (name == "-uac") {
        setResult(store.getUsedAnicFiles());
    } else if (name == "-uch") {
        setResult(store.getUsedCharacters());
    } else if (name == "-uan") {
        setResult(store.usedAnicCount);
    } else if (name == "-uco") {
        setResult(store.getUsedConstraints());
    } else if (name == "-ucd") {
        setResult(store.getUsedConstraintLabels());
    } else if (name == "-uca") {
        setResult(store.getUsedConstraintDates());
    } else if (name == "-ucn") {
        setResult(store.usedConsCount);
    } else if (name == "-aon") {
        status = db.getFlagArgument(flag, 0, text);
        if (!status)
            return status;
        setResult(readAnicHead(text));
    } else if (name == "-rd") {
        status = db.getFlagArgument(flag, 0, text);
        if (!status)
            return status;
        if (text.length() == 0)
            return MS::kFailure;
        // Only what the backup writes is removed: a rescue point folder or a scene folder.
        // Anything else, a root, a home or the working folder among them, is left untouched.
        if (classifyRescuePath(text) == 0) {
            reportError("Error on removing folder, not a rescue point or scene folder: " + text,
                        kSourceUseRescue, 181);
            setResult(0);
            return MS::kFailure;
        }
        status = deleteRescueFolder(text);
        setResult(status ? 1 : 0);
        return status;
    }
    return MS::kSuccess;
}
