// A small plug-in that exercises what every real plug-in needs from the host: a command with
// flags in query and edit mode, an idle callback and scene callbacks, and the load path; it
// also runs host-language text from its command or from an idle callback.
#include <MArgDatabase.h>
#include <MArgList.h>
#include <MEventMessage.h>
#include <MFnPlugin.h>
#include <MGlobal.h>
#include <MPxCommand.h>
#include <MSceneMessage.h>
#include <MString.h>
#include <MSyntax.h>

namespace {

int gNumber = 0;
MString gText;
double gDouble = 0;
int gIdleCalls = 0;
int gSceneCalls = 0;
MCallbackIdArray gIds;
MString gLoadPath;

void onIdle(void*) {
    ++gIdleCalls;
}
void onScene(void* data) {
    gSceneCalls += *static_cast<int*>(data);
}
int gSceneWeight = 1;
MString gIdleScript;

void runIdleScript(void*) {
    MGlobal::executeCommand(gIdleScript);
}

class HostTestCmd : public MPxCommand {
  public:
    static void* creator() { return new HostTestCmd; }
    static MSyntax newSyntax() {
        MSyntax s;
        s.enableQuery(true);
        s.enableEdit(true);
        s.addFlag("-n", "-number", MSyntax::kLong);
        s.addFlag("-t", "-text", MSyntax::kString);
        s.addFlag("-d", "-double", MSyntax::kDouble);
        s.addFlag("-i", "-idle");
        s.addFlag("-sc", "-scene");
        s.addFlag("-rm", "-removeAll");
        s.addFlag("-ic", "-idleCalls");
        s.addFlag("-scc", "-sceneCalls");
        s.addFlag("-p", "-path");
        s.addFlag("-ids", "-callbackIds");
        s.addFlag("-lk", "-leakIdle");
        s.addFlag("-r", "-run", MSyntax::kString);
        s.addFlag("-ir", "-idleRun", MSyntax::kString);
        s.setObjectType(MSyntax::kStringObjects, 0);
        return s;
    }
    MStatus doIt(const MArgList& args) override {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        if (db.isQuery()) {
            if (db.isFlagSet("-n"))
                setResult(gNumber);
            else if (db.isFlagSet("-t"))
                setResult(gText);
            else if (db.isFlagSet("-d"))
                setResult(gDouble);
            else if (db.isFlagSet("-ic"))
                setResult(gIdleCalls);
            else if (db.isFlagSet("-scc"))
                setResult(gSceneCalls);
            else if (db.isFlagSet("-p"))
                setResult(gLoadPath);
            else if (db.isFlagSet("-ids"))
                setResult(static_cast<int>(gIds.length()));
            return MS::kSuccess;
        }
        if (db.isEdit()) {
            if (db.isFlagSet("-n"))
                db.getFlagArgument("-n", 0, gNumber);
            if (db.isFlagSet("-t"))
                db.getFlagArgument("-t", 0, gText);
            if (db.isFlagSet("-d"))
                db.getFlagArgument("-d", 0, gDouble);
            return MS::kSuccess;
        }
        if (db.isFlagSet("-i")) {
            gIds.append(MEventMessage::addEventCallback("idle", onIdle, nullptr, &status));
            return status;
        }
        if (db.isFlagSet("-sc")) {
            for (auto m :
                 {MSceneMessage::kAfterOpen, MSceneMessage::kAfterNew, MSceneMessage::kBeforeSave,
                  MSceneMessage::kAfterSave, MSceneMessage::kMayaExiting})
                gIds.append(MSceneMessage::addCallback(m, onScene, &gSceneWeight, &status));
            return status;
        }
        if (db.isFlagSet("-lk")) { // registers a callback and forgets its id
            MEventMessage::addEventCallback("idle", onIdle, nullptr, &status);
            return status;
        }
        if (db.isFlagSet("-r")) { // runs the text now; its status is the command's
            MString text;
            db.getFlagArgument("-r", 0, text);
            return MGlobal::executeCommand(text);
        }
        if (db.isFlagSet("-ir")) { // runs the text from an idle callback
            db.getFlagArgument("-ir", 0, gIdleScript);
            gIds.append(MEventMessage::addEventCallback("idle", runIdleScript, nullptr, &status));
            return status;
        }
        if (db.isFlagSet("-rm")) {
            MStatus all = MMessage::removeCallbacks(gIds);
            gIds.clear();
            return all;
        }
        MStringArray objects;
        db.getObjects(objects);
        MStringArray echoed;
        for (unsigned int i = 0; i < objects.length(); ++i)
            echoed.append(objects[i]);
        setResult(echoed);
        return MS::kSuccess;
    }
};

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Test vendor", "0.1", "Any");
    gLoadPath = plugin.loadPath();
    MStatus s = plugin.registerCommand("hostTest", HostTestCmd::creator, HostTestCmd::newSyntax);
    if (!s)
        s.perror("[test] register hostTest");
    return s;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any");
    for (unsigned int i = 0; i < gIds.length(); ++i)
        MMessage::removeCallback(gIds[i]);
    gIds.clear();
    return plugin.deregisterCommand("hostTest");
}
