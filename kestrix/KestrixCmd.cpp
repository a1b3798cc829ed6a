#include "KestrixCmd.h"

#include "ArchiveHandlers.h"
#include "FileUtils.h"
#include "ScriptPackage.h"

#include <MArgDatabase.h>
#include <MGlobal.h>

#include <string>

namespace {

constexpr int versionMajor = 3;
constexpr int versionMinor = 1;

} // namespace

double pluginVersion() {
    return versionMajor + versionMinor / 10.0;
}

const char* pluginVersionString() {
    static std::string text;
    text = intToString(versionMajor);
    text += ".";
    text += intToString(versionMinor);
    return text.c_str();
}

KestrixCmd::~KestrixCmd() = default;

void* KestrixCmd::creator() {
    return new KestrixCmd;
}

MSyntax KestrixCmd::newSyntax() {
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.enableEdit(true);
    syntax.addFlag("-v", "-version");
    syntax.addFlag("-lsc", "-loadScript", MSyntax::kString, MSyntax::kString);
    syntax.addFlag("-hsc", "-hasScript", MSyntax::kString);
    syntax.addFlag("-rfs", "-refresh");
    syntax.addFlag("-arh", "-archieve", MSyntax::kString);
    syntax.addFlag("-ls", "-listArchieve", MSyntax::kString);
    syntax.addFlag("-uz", "-unzipArchieve", MSyntax::kString, MSyntax::kString);
    syntax.setObjectType(MSyntax::kStringObjects, 0);
    syntax.addFlag("-dir", "-loadDirectory");
    syntax.addFlag("-tst", "-test");
    return syntax;
}

MStatus KestrixCmd::doIt(const MArgList& args) {
    try {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        const bool query = db.isQuery();

        if (db.isFlagSet("-version")) {
            if (query)
                setResult(pluginVersion());
            return MS::kSuccess;
        }
        if (db.isFlagSet("-hasScript")) {
            MString name;
            if (!db.getFlagArgument("-hasScript", 0, name))
                return MS::kFailure;
            setResult(hasScript(name));
            return MS::kSuccess;
        }
        if (db.isFlagSet("-loadScript")) {
            if (query)
                return MS::kFailure;
            MString name, followUp;
            if (!db.getFlagArgument("-loadScript", 0, name))
                return MS::kFailure;
            if (!db.getFlagArgument("-loadScript", 1, followUp))
                followUp = "";
            return loadScript(name, followUp);
        }
        if (db.isFlagSet("-refresh")) {
            std::string report;
            MStatus refreshed = refreshScripts(report);
            if (!report.empty())
                MGlobal::displayInfo(MString(report));
            return refreshed;
        }
        if (db.isFlagSet("-archieve")) {
            if (query)
                return MS::kFailure;
            MString zipPath;
            MStringArray objects;
            if (!db.getFlagArgument("-archieve", 0, zipPath) || !db.getObjects(objects))
                return MS::kFailure;
            setResult(static_cast<bool>(archiveFiles(zipPath, objects)));
            return MS::kSuccess;
        }
        if (db.isFlagSet("-listArchieve")) {
            MString zipPath;
            if (!db.getFlagArgument("-listArchieve", 0, zipPath))
                return MS::kFailure;
            MStringArray names;
            MStatus listed = listArchive(zipPath, names);
            setResult(names);
            return listed;
        }
        if (db.isFlagSet("-unzipArchieve")) {
            MString zipPath, folder;
            MStringArray names;
            if (!db.getFlagArgument("-unzipArchieve", 0, zipPath) ||
                !db.getFlagArgument("-unzipArchieve", 1, folder) || !db.getObjects(names))
                return MS::kFailure;
            MStatus unzipped = unzipArchive(zipPath, folder, names);
            setResult(unzipped ? 1 : 0);
            return unzipped;
        }
        if (db.isFlagSet("-loadDirectory")) {
            setResult(getPluginFolder());
            return MS::kSuccess;
        }
        if (db.isFlagSet("-test"))
            return MS::kSuccess;

        displayError(MString("Invalid flag: ") + args.asString(0), false);
        return MS::kFailure;
    } catch (...) {
        // Nothing thrown below (an allocation failure) may reach the host.
        displayError("[Kestrix] The command failed: out of memory.", false);
        return MS::kFailure;
    }
}
