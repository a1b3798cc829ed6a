// The context command lensPeekToolContext and its flags.
#include "lensPeekContextCommand.h"

#include "lensPeekContext.h"

#include <MArgParser.h>
#include <MDagPath.h>
#include <MDagPathArray.h>
#include <MString.h>
#include <MSyntax.h>

namespace {
const char* const kResetFlag = "-re";
const char* const kResetFlagLong = "-resetBeforeSave";
const char* const kCameraFlag = "-cam";
const char* const kCameraFlagLong = "-camera";
const char* const kSnapFlag = "-sp";
const char* const kSnapFlagLong = "-snap";
} // namespace

lensPeekContextCommand::~lensPeekContextCommand() = default;

void* lensPeekContextCommand::creator() {
    return new lensPeekContextCommand;
}

MPxContext* lensPeekContextCommand::makeObj() {
    context = new lensPeekContext;
    return context;
}

MStatus lensPeekContextCommand::appendSyntax() {
    MSyntax mySyntax = syntax();
    if (!mySyntax.addFlag(kResetFlag, kResetFlagLong, MSyntax::kBoolean))
        return MS::kFailure;
    if (!mySyntax.addFlag(kCameraFlag, kCameraFlagLong, MSyntax::kString))
        return MS::kFailure;
    if (!mySyntax.addFlag(kSnapFlag, kSnapFlagLong, MSyntax::kBoolean))
        return MS::kFailure;
    return MS::kSuccess;
}

MStatus lensPeekContextCommand::doEditFlags() {
    if (!context)
        return MS::kFailure;
    MArgParser argData = parser();
    if (argData.isFlagSet(kResetFlag)) {
        bool on = true;
        MStatus status = argData.getFlagArgument(kResetFlag, 0, on);
        if (!status) {
            status.perror("Reset before save flag parsing failed.");
            return status;
        }
        context->setResetBeforeSave(on);
    } else if (argData.isFlagSet(kCameraFlag)) {
        context->clearModifiedCameras();
    } else if (argData.isFlagSet(kSnapFlag)) {
        bool on = true;
        MStatus status = argData.getFlagArgument(kSnapFlag, 0, on);
        if (!status) {
            status.perror("Snapping flag parsing failed.");
            return status;
        }
        context->setSnap(on);
    }
    return MS::kSuccess;
}

MStatus lensPeekContextCommand::doQueryFlags() {
    if (!context)
        return MS::kFailure;
    MArgParser argData = parser();
    if (argData.isFlagSet(kResetFlag)) {
        setResult(context->isResetBeforeSave());
    } else if (argData.isFlagSet(kCameraFlag)) {
        MDagPathArray cameras = context->getModifiedCameras();
        MString names;
        for (unsigned int i = 0; i < cameras.length(); ++i)
            names += cameras[i].partialPathName() + " ";
        setResult(names);
    } else if (argData.isFlagSet(kSnapFlag)) {
        setResult(context->isSnap());
    }
    return MS::kSuccess;
}
