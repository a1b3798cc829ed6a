/*
 * Defines the Kestrix command: its version text, one handler per flag, the flag table that builds
 * the syntax, and doIt. doIt runs the first flag that was set and turns any exception into an
 * error. Each handler reads its arguments from the parsed call, works through the package and
 * archive functions, and sets the command result.
 */
#include "KestrixCmd.h"

#include "ArchiveHandlers.h"
#include "FileUtils.h"
#include "ScriptPackage.h"

#include <CommandFlags.h>

#include <MGlobal.h>

#include <string>

namespace {

constexpr int versionMajor = 3;
constexpr int versionMinor = 1;

} // namespace

double pluginVersion() {
    // Minor counts as tenths: 3 and 1 give 3 + 0.1 = 3.1.
    return versionMajor + versionMinor / 10.0;
}

const char* pluginVersionString() {
    // The static string keeps the returned pointer usable after return; each call rebuilds it, so
    // only the latest pointer is meant to be used.
    static std::string text;
    text = intToString(versionMajor);
    text += ".";
    text += intToString(versionMinor);
    return text.c_str();
}

namespace {

MStatus versionFlag(const FlagCall& call) {
    // Only query mode sets a result; in edit mode the flag succeeds without one.
    if (call.query)
        MPxCommand::setResult(pluginVersion());
    return MS::kSuccess;
}

MStatus hasScriptFlag(const FlagCall& call) {
    MString name;
    if (!call.args.getFlagArgument(call.flag, 0, name))
        return MS::kFailure;
    MPxCommand::setResult(hasScript(name));
    return MS::kSuccess;
}

MStatus loadScriptFlag(const FlagCall& call) {
    MString name, followUp;
    if (!call.args.getFlagArgument(call.flag, 0, name))
        return MS::kFailure;
    // The second argument is optional, and the follow-up stays empty when it is absent.
    if (!call.args.getFlagArgument(call.flag, 1, followUp))
        followUp = "";
    return loadScript(name, followUp);
}

MStatus refreshFlag(const FlagCall&) {
    std::string report;
    MStatus refreshed = refreshScripts(report);
    // The refresh report is shown as info even when the refresh fails.
    if (!report.empty())
        MGlobal::displayInfo(MString(report.c_str()));
    return refreshed;
}

MStatus archiveFlag(const FlagCall& call) {
    MString zipPath;
    MStringArray objects;
    if (!call.args.getFlagArgument(call.flag, 0, zipPath) || !call.args.getObjects(objects))
        return MS::kFailure;
    // The archive call's result is narrowed to a bool for the command result.
    MPxCommand::setResult(static_cast<bool>(archiveFiles(zipPath, objects)));
    return MS::kSuccess;
}

MStatus listArchiveFlag(const FlagCall& call) {
    MString zipPath;
    if (!call.args.getFlagArgument(call.flag, 0, zipPath))
        return MS::kFailure;
    MStringArray names;
    MStatus listed = listArchive(zipPath, names);
    // The names are set as the result before the status is returned, so a failed listing still
    // hands back whatever names listArchive filled in.
    MPxCommand::setResult(names);
    return listed;
}

MStatus unzipArchiveFlag(const FlagCall& call) {
    MString zipPath, folder;
    MStringArray names;
    if (!call.args.getFlagArgument(call.flag, 0, zipPath) ||
        !call.args.getFlagArgument(call.flag, 1, folder) || !call.args.getObjects(names))
        return MS::kFailure;
    MStatus unzipped = unzipArchive(zipPath, folder, names);
    // The result is 1 or 0 taken from the status, and the status itself is returned as well.
    MPxCommand::setResult(unzipped ? 1 : 0);
    return unzipped;
}

MStatus loadDirectoryFlag(const FlagCall&) {
    MPxCommand::setResult(getPluginFolder());
    return MS::kSuccess;
}

MStatus testFlag(const FlagCall&) {
    return MS::kSuccess;
}

constexpr MSyntax::MArgType kNone = MSyntax::kNoArg;
constexpr MSyntax::MArgType kString = MSyntax::kString;

// In declaration order; the string objects are declared after the first kFlagsBeforeObjects.
// The first flag set is the only one handled; -loadScript and -archieve fail in query mode.
constexpr CommandFlag kFlags[] = {
    {"-v", "-version", kNone, kNone, FlagMode::QueryAndEdit, 0, versionFlag},
    {"-lsc", "-loadScript", kString, kString, FlagMode::Edit, 2, loadScriptFlag},
    {"-hsc", "-hasScript", kString, kNone, FlagMode::QueryAndEdit, 1, hasScriptFlag},
    {"-rfs", "-refresh", kNone, kNone, FlagMode::QueryAndEdit, 3, refreshFlag},
    {"-arh", "-archieve", kString, kNone, FlagMode::Edit, 4, archiveFlag},
    {"-ls", "-listArchieve", kString, kNone, FlagMode::QueryAndEdit, 5, listArchiveFlag},
    {"-uz", "-unzipArchieve", kString, kString, FlagMode::QueryAndEdit, 6, unzipArchiveFlag},
    {"-dir", "-loadDirectory", kNone, kNone, FlagMode::QueryAndEdit, 7, loadDirectoryFlag},
    {"-tst", "-test", kNone, kNone, FlagMode::QueryAndEdit, 8, testFlag},
};
// The first seven flags, through -unzipArchieve, are declared before the string objects;
// -loadDirectory and -test are added after them.
constexpr std::size_t kFlagsBeforeObjects = 7;
static_assert(precedenceIsComplete(kFlags));

} // namespace

KestrixCmd::~KestrixCmd() = default;

void* KestrixCmd::creator() {
    return new KestrixCmd;
}

MSyntax KestrixCmd::newSyntax() {
    const std::span<const CommandFlag> flags(kFlags);
    MSyntax syntax = syntaxWithFlags(flags.first(kFlagsBeforeObjects));
    // String objects, with a minimum of 0, carry the file list to archive and the names to unzip.
    syntax.setObjectType(MSyntax::kStringObjects, 0);
    addFlags(syntax, flags.subspan(kFlagsBeforeObjects));
    return syntax;
}

MStatus KestrixCmd::doIt(const MArgList& args) {
    try {
        bool anySet = false;
        MStatus status =
            runFlags(syntax(), args, kFlags, FlagDispatch::FirstSet, MS::kFailure, anySet);
        // When parsing succeeded but no flag was set, no known flag was given, and that is
        // reported with the first argument.
        if (anySet || !status) // a flag was handled, or the arguments did not parse
            return status;
        displayError(MString("Invalid flag: ") + args.asString(0), false);
        return MS::kFailure;
    } catch (...) {
        // Nothing thrown below (an allocation failure) may reach the host.
        displayError("[Kestrix] The command failed: out of memory.", false);
        return MS::kFailure;
    }
}
