// The context command lensPeekToolContext and its flags.
#include "lensPeekContextCommand.h"

#include "lensPeekContext.h"

#include <CommandFlags.h>

#include <MArgParser.h>
#include <MDagPath.h>
#include <MDagPathArray.h>
#include <MString.h>
#include <MSyntax.h>

// The first flag set, in table order, acts: in edit mode it changes the setting, in query mode
// it gives it.
const CommandFlag lensPeekContextCommand::kFlags[] = {
    {"-re", "-resetBeforeSave", MSyntax::kBoolean, MSyntax::kNoArg, FlagMode::QueryAndEdit, 0,
     &lensPeekContextCommand::resetBeforeSaveFlag},
    {"-cam", "-camera", MSyntax::kString, MSyntax::kNoArg, FlagMode::QueryAndEdit, 1,
     &lensPeekContextCommand::cameraFlag},
    {"-sp", "-snap", MSyntax::kBoolean, MSyntax::kNoArg, FlagMode::QueryAndEdit, 2,
     &lensPeekContextCommand::snapFlag},
};

namespace {

// Reads the flag's on/off argument; a failure is shown with `what`.
MStatus readSwitch(const FlagCall& call, const char* what, bool& on) {
    on = true;
    MStatus status = call.args.getFlagArgument(call.flag, 0, on);
    if (!status)
        status.perror(what);
    return status;
}

} // namespace

lensPeekContextCommand::~lensPeekContextCommand() = default;

void* lensPeekContextCommand::creator() {
    return new lensPeekContextCommand;
}

MPxContext* lensPeekContextCommand::makeObj() {
    context = new lensPeekContext;
    return context;
}

MStatus lensPeekContextCommand::resetBeforeSaveFlag(const FlagCall& call) {
    auto* self = static_cast<lensPeekContextCommand*>(call.target);
    if (call.query) {
        self->setResult(self->context->isResetBeforeSave());
        return MS::kSuccess;
    }
    bool on = true;
    MStatus status = readSwitch(call, "Reset before save flag parsing failed.", on);
    if (status)
        self->context->setResetBeforeSave(on);
    return status;
}

MStatus lensPeekContextCommand::cameraFlag(const FlagCall& call) {
    auto* self = static_cast<lensPeekContextCommand*>(call.target);
    if (!call.query) {
        self->context->clearModifiedCameras();
        return MS::kSuccess;
    }
    MDagPathArray cameras = self->context->getModifiedCameras();
    MString names;
    for (unsigned int i = 0; i < cameras.length(); ++i)
        names += cameras[i].partialPathName() + " ";
    self->setResult(names);
    return MS::kSuccess;
}

MStatus lensPeekContextCommand::snapFlag(const FlagCall& call) {
    auto* self = static_cast<lensPeekContextCommand*>(call.target);
    if (call.query) {
        self->setResult(self->context->isSnap());
        return MS::kSuccess;
    }
    bool on = true;
    MStatus status = readSwitch(call, "Snapping flag parsing failed.", on);
    if (status)
        self->context->setSnap(on);
    return status;
}

MStatus lensPeekContextCommand::appendSyntax() {
    MSyntax mySyntax = syntax();
    if (!addFlags(mySyntax, kFlags))
        return MS::kFailure;
    return MS::kSuccess;
}

MStatus lensPeekContextCommand::actOnFlags(bool query) {
    if (!context)
        return MS::kFailure;
    bool anySet = false;
    return dispatchFlags(kFlags, parser(), query, FlagDispatch::FirstSet, MS::kSuccess, anySet,
                         this);
}

MStatus lensPeekContextCommand::doEditFlags() {
    return actOnFlags(false);
}

MStatus lensPeekContextCommand::doQueryFlags() {
    return actOnFlags(true);
}
