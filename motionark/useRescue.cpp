#include "useRescue.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"
#include "rescueBrowse.h"
#include "rescueRemoval.h"
#include "textPositions.h"

#include <CommandFlags.h>

#include <functional>
#include <type_traits>
#include <utility>

namespace {

// A flag whose result is a field of the store, or what one of its getters gives.
template <auto field> MStatus answer(const FlagCall&) {
    MPxCommand::setResult(std::invoke(field, std::as_const(rescueStore)));
    return MS::kSuccess;
}

// The flag's string argument.
MStatus readText(const FlagCall& call, MString& text) {
    return getFlagText(call, 0, text);
}

MStatus currentDateIntFlag(const FlagCall&) {
    MPxCommand::setResult(rescueStore.sceneFileDate());
    return MS::kSuccess;
}

// Query: the roots searched, taken from the backup root while none are set. Edit: the roots,
// of which the last one gets a closing "/".
MStatus directoryFlag(const FlagCall& call) {
    if (call.query) {
        if (browseDirectory.length() == 0)
            browseDirectory = backupRoot;
        MPxCommand::setResult(browseDirectory);
        return MS::kSuccess;
    }
    MString text;
    MStatus status = readText(call, text);
    if (!status)
        return status;
    int n = charCount(text);
    if (n == 0 || charRange(text, n - 1, n - 1) != "/")
        text += "/";
    browseDirectory = text;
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
    initializeAllPoints(rescueStore, prefix, since);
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
    addRescuePoints(rescueStore, path);
}

// -initializeUsed: the point folders come joined by "|".
void initializeUsedFolders(const MString& text) {
    MStringArray folders;
    text.split('|', folders);
    initializeUsed(rescueStore, folders);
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

using S = rescuePointStore;
constexpr MSyntax::MArgType kNone = MSyntax::kNoArg;
constexpr MSyntax::MArgType kString = MSyntax::kString;
constexpr FlagMode kQuery = FlagMode::Query;
constexpr FlagMode kEdit = FlagMode::Edit;

// In declaration order. Only the first flag set, in order of precedence (-initialize before
// -addToResult), is handled; set in a mode it does not act in, it does nothing.
constexpr CommandFlag kFlags[] = {
    {"-cdi", "-currentDateInt", kNone, kNone, kQuery, 0, currentDateIntFlag},
    {"-cdd", "-currentDateForDisplay", kNone, kNone, kQuery, 1, answer<&S::getCurrentDateText>},
    {"-dir", "-Directory", kString, kNone, FlagMode::QueryAndEdit, 2, directoryFlag},
    {"-add", "-addToResult", kString, kNone, kEdit, 4, withText<addPoints>},
    {"-ini", "-initialize", kString, MSyntax::kDouble, kEdit, 3, initializeFlag},
    {"-arp", "-addRescuePoints", kString, kNone, kEdit, 5, withText<addPoints>},
    {"-ap", "-allPoints", kNone, kNone, kQuery, 6, answer<&S::getAllPoints>},
    {"-apd", "-allPointsForDisplay", kNone, kNone, kQuery, 7, answer<&S::getAllPointLabels>},
    {"-apa", "-allPointsDateForDisplay", kNone, kNone, kQuery, 8, answer<&S::getAllPointDates>},
    {"-arn", "-allRescuePointsNumber", kNone, kNone, kQuery, 9, answer<&S::allPointsCount>},
    {"-con", "-consNumber", kNone, kNone, kQuery, 10, answer<&S::consNumber>},
    {"-ius", "-initializeUsed", kString, kNone, kEdit, 11, withText<initializeUsedFolders>},
    {"-del", "-isDeleted", kString, kNone, kQuery, 12, withText<isDeletedFile>},
    {"-uac", "-usedAnicFiles", kNone, kNone, kQuery, 13, answer<&S::getUsedAnicFiles>},
    {"-uch", "-usedCharacter", kNone, kNone, kQuery, 14, answer<&S::getUsedCharacters>},
    {"-uan", "-usedAnicNumber", kNone, kNone, kQuery, 15, answer<&S::usedAnicCount>},
    {"-uco", "-usedConstraint", kNone, kNone, kQuery, 16, answer<&S::getUsedConstraints>},
    {"-ucd", "-usedConstraintForDisplay", kNone, kNone, kQuery, 17,
     answer<&S::getUsedConstraintLabels>},
    {"-uca", "-usedConstraintDateForDisplay", kNone, kNone, kQuery, 18,
     answer<&S::getUsedConstraintDates>},
    {"-ucn", "-usedConsNumber", kNone, kNone, kQuery, 19, answer<&S::usedConsCount>},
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
