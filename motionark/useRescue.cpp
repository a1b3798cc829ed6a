#include "useRescue.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkSession.h"
#include "rescueBrowse.h"
#include "rescueRemoval.h"

#include <CommandFlags.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

// A flag whose result is what a function gives for the store.
template <auto read> MStatus answer(const FlagCall&) {
    MPxCommand::setResult(read(std::as_const(session().rescueStore)));
    return MS::kSuccess;
}

// One field of each record, as the list the browser scripts read.
template <auto field> MStringArray column(const std::vector<rescueRecord>& records) {
    MStringArray list;
    for (const rescueRecord& record : records)
        list.append(record.*field);
    return list;
}

template <auto field> MStringArray pointsColumn(const rescuePointStore& store) {
    return column<field>(store.points());
}

template <auto field> MStringArray usedConsColumn(const rescuePointStore& store) {
    return column<field>(store.used().constraints);
}

int pointCount(const rescuePointStore& store) {
    return static_cast<int>(store.points().size());
}

// Always 0.
int consNumber(const rescuePointStore&) {
    return 0;
}

const MString& currentDateText(const rescuePointStore& store) {
    return store.currentDateText();
}

const MStringArray& usedAnicFiles(const rescuePointStore& store) {
    return store.used().anicFiles;
}

const MStringArray& usedNamespaces(const rescuePointStore& store) {
    return store.used().namespaces;
}

int usedAnicCount(const rescuePointStore& store) {
    return static_cast<int>(store.used().anicFiles.length());
}

int usedConsCount(const rescuePointStore& store) {
    return static_cast<int>(store.used().constraints.size());
}

// The flag's string argument.
MStatus readText(const FlagCall& call, MString& text) {
    return getFlagText(call, 0, text);
}

MStatus currentDateIntFlag(const FlagCall&) {
    MPxCommand::setResult(session().rescueStore.sceneFileDate());
    return MS::kSuccess;
}

// Query: the roots searched. Edit: the roots, of which the last one gets a closing "/".
MStatus directoryFlag(const FlagCall& call) {
    if (call.query) {
        MPxCommand::setResult(session().browseRoots());
        return MS::kSuccess;
    }
    MString text;
    MStatus status = readText(call, text);
    if (!status)
        return status;
    session().browseDirectory = withClosingSlash(text);
    return MS::kSuccess;
}

MStatus initializeFlag(const FlagCall& call) {
    MString prefix;
    double since = 0;
    MStatus status = readText(call, prefix);
    if (status)
        status = call.args.getFlagArgument(call.flag, 1, since);
    if (!status)
        return status;
    motionArkSession& s = session();
    initializeAllPoints(s.rescueStore, s.browseRoots(), prefix, since);
    return MS::kSuccess;
}

// A flag that reads its string argument and hands it to the operation; what the operation gives
// for it, if anything, is the result.
template <auto operation> MStatus withText(const FlagCall& call) {
    MString text;
    MStatus status = readText(call, text);
    if (!status)
        return status;
    if constexpr (std::is_void_v<decltype(operation(text))>)
        operation(text);
    else
        MPxCommand::setResult(operation(text));
    return MS::kSuccess;
}

// -addToResult and -addRescuePoints; whether anything was added is not told.
void addPoints(const MString& path) {
    addRescuePoints(session().rescueStore, path);
}

// -initializeUsed: the point folders come joined by "|".
void initializeUsedFolders(const MString& text) {
    MStringArray folders;
    text.split('|', folders);
    initializeUsed(session().rescueStore, folders);
}

// The removal's status is the command's; an empty path, or one that is no rescue point or scene
// folder inside a root, removes nothing and fails.
MStatus removeDirectoryFlag(const FlagCall& call) {
    MString path;
    MStatus status = readText(call, path);
    if (!status)
        return status;
    if (path.length() == 0)
        return MS::kFailure;
    // Only what the backup writes is removed: a rescue point folder or a scene folder inside
    // the backup root or a browse folder. Anything else is left untouched and named.
    MString refusal;
    status = deleteRescueFolder(path, refusal);
    if (refusal.length() != 0)
        reportError("Error on removing folder, " + refusal + ": " + path, kSourceUseRescue, 181);
    MPxCommand::setResult(status ? 1 : 0);
    return status;
}

using R = rescueRecord;
constexpr MSyntax::MArgType kNone = MSyntax::kNoArg;
constexpr MSyntax::MArgType kString = MSyntax::kString;
constexpr FlagMode kQuery = FlagMode::Query;
constexpr FlagMode kEdit = FlagMode::Edit;

// In declaration order. Only the first flag set, in order of precedence (-initialize before
// -addToResult), is handled; set in a mode it does not act in, it does nothing.
constexpr CommandFlag kFlags[] = {
    {"-cdi", "-currentDateInt", kNone, kNone, kQuery, 0, currentDateIntFlag},
    {"-cdd", "-currentDateForDisplay", kNone, kNone, kQuery, 1, answer<currentDateText>},
    {"-dir", "-Directory", kString, kNone, FlagMode::QueryAndEdit, 2, directoryFlag},
    {"-add", "-addToResult", kString, kNone, kEdit, 4, withText<addPoints>},
    {"-ini", "-initialize", kString, MSyntax::kDouble, kEdit, 3, initializeFlag},
    {"-arp", "-addRescuePoints", kString, kNone, kEdit, 5, withText<addPoints>},
    {"-ap", "-allPoints", kNone, kNone, kQuery, 6, answer<pointsColumn<&R::path>>},
    {"-apd", "-allPointsForDisplay", kNone, kNone, kQuery, 7, answer<pointsColumn<&R::label>>},
    {"-apa", "-allPointsDateForDisplay", kNone, kNone, kQuery, 8,
     answer<pointsColumn<&R::dateText>>},
    {"-arn", "-allRescuePointsNumber", kNone, kNone, kQuery, 9, answer<pointCount>},
    {"-con", "-consNumber", kNone, kNone, kQuery, 10, answer<consNumber>},
    {"-ius", "-initializeUsed", kString, kNone, kEdit, 11, withText<initializeUsedFolders>},
    {"-del", "-isDeleted", kString, kNone, kQuery, 12, withText<isDeletedFile>},
    {"-uac", "-usedAnicFiles", kNone, kNone, kQuery, 13, answer<usedAnicFiles>},
    {"-uch", "-usedCharacter", kNone, kNone, kQuery, 14, answer<usedNamespaces>},
    {"-uan", "-usedAnicNumber", kNone, kNone, kQuery, 15, answer<usedAnicCount>},
    {"-uco", "-usedConstraint", kNone, kNone, kQuery, 16, answer<usedConsColumn<&R::path>>},
    {"-ucd", "-usedConstraintForDisplay", kNone, kNone, kQuery, 17,
     answer<usedConsColumn<&R::label>>},
    {"-uca", "-usedConstraintDateForDisplay", kNone, kNone, kQuery, 18,
     answer<usedConsColumn<&R::dateText>>},
    {"-ucn", "-usedConsNumber", kNone, kNone, kQuery, 19, answer<usedConsCount>},
    {"-aon", "-anicObjectName", kString, kNone, FlagMode::Any, 20, withText<readAnicHead>},
    {"-rd", "-removeDirectory", kString, kNone, FlagMode::Any, 21, removeDirectoryFlag},
};
static_assert(precedenceIsComplete(kFlags));

} // namespace

void* useRescue::creator() {
    return new useRescue;
}

MSyntax useRescue::newSyntax() {
    return syntaxWithFlags(kFlags);
}

MStatus useRescue::doIt(const MArgList& args) {
    bool anySet = false;
    return runFlags(syntax(), args, kFlags, FlagDispatch::FirstSet, MS::kSuccess, anySet);
}
