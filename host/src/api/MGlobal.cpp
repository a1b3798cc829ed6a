/*
 * Runs command text through the host's executor and, only on success, converts the result Value to
 * the type the caller asked for, leaving the caller's variable unchanged on failure. The bool
 * flags of every overload are ignored. Messages go to the host output with their kind unless the
 * host refuses the call off the main thread. The version queries return compile-time constants.
 */
#include <MGlobal.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

using hostsim::Host;
using hostsim::Value;

namespace {
MStatus run(const MString& command, Value& result) {
    return Host::instance().execute(command.asChar(), &result);
}
} // namespace

MStatus MGlobal::executeCommand(const MString& command, bool, bool) {
    Value ignored;
    return run(command, ignored);
}
MStatus MGlobal::executeCommand(const MString& command, MString& result, bool, bool) {
    Value v;
    MStatus s = run(command, v);
    if (s)
        result = hostsim::toMString(v.asString());
    return s;
}
MStatus MGlobal::executeCommand(const MString& command, int& result, bool, bool) {
    Value v;
    MStatus s = run(command, v);
    if (s)
        result = v.asInt();
    return s;
}
MStatus MGlobal::executeCommand(const MString& command, double& result, bool, bool) {
    Value v;
    MStatus s = run(command, v);
    if (s)
        result = v.asFloat();
    return s;
}
MStatus MGlobal::executeCommand(const MString& command, MStringArray& result, bool, bool) {
    Value v;
    MStatus s = run(command, v);
    if (s) {
        // The array is emptied first, so the results replace what the caller passed in rather than
        // being appended to it.
        result.clear();
        for (const auto& item : v.asStringArray())
            result.append(hostsim::toMString(item));
    }
    return s;
}
MStatus MGlobal::executeCommand(const MString& command, MIntArray& result, bool, bool) {
    Value v;
    MStatus s = run(command, v);
    if (s) {
        result.clear();
        for (int item : v.asIntArray())
            result.append(item);
    }
    return s;
}
MStatus MGlobal::executeCommand(const MString& command, MDoubleArray& result, bool, bool) {
    Value v;
    MStatus s = run(command, v);
    if (s) {
        result.clear();
        for (double item : v.asFloatArray())
            result.append(item);
    }
    return s;
}
MStatus MGlobal::executeCommandOnIdle(const MString& command, bool) {
    // The command is only queued, so this success says nothing about whether it will run without
    // error.
    Host::instance().queueIdleCommand(command.asChar());
    return MS::kSuccess;
}
MStatus MGlobal::sourceFile(const MString& path) {
    return Host::instance().sourceFile(path.asChar());
}

void MGlobal::displayInfo(const MString& text) {
    // Off the main thread the message is dropped and nothing is written.
    if (Host::refusedOffMainThread("MGlobal::displayInfo"))
        return;
    Host::instance().output().write(hostsim::OutputKind::Info, text.asChar());
}
void MGlobal::displayWarning(const MString& text) {
    if (Host::refusedOffMainThread("MGlobal::displayWarning"))
        return;
    Host::instance().output().write(hostsim::OutputKind::Warning, text.asChar());
}
void MGlobal::displayError(const MString& text) {
    if (Host::refusedOffMainThread("MGlobal::displayError"))
        return;
    Host::instance().output().write(hostsim::OutputKind::Error, text.asChar());
}
MString MGlobal::mayaVersion() {
    return MString(HOST_VERSION_TEXT);
}
int MGlobal::apiVersion() {
    return MAYA_API_VERSION;
}
