#include "motionArkCmd.h"

#include <MArgDatabase.h>

void* motionArk::creator() {
    return new motionArk;
}

MSyntax motionArk::newSyntax() {
    MSyntax syntax;
    syntax.enableQuery(true);
    syntax.enableEdit(true);
    // A flag that cannot be added leaves the later ones out.
    if (!syntax.addFlag("-en", "-enable", MSyntax::kBoolean))
        return syntax;
    if (!syntax.addFlag("-dir", "-rootDirectory", MSyntax::kString))
        return syntax;
    if (!syntax.addFlag("-th", "-thread", MSyntax::kBoolean))
        return syntax;
    if (!syntax.addFlag("-new", "-newRescuePoint"))
        return syntax;
    if (!syntax.addFlag("-con", "-constraintBackUp", MSyntax::kBoolean))
        return syntax;
    syntax.addFlag("-ctt", "-constraintTempToggle", MSyntax::kBoolean);
    return syntax;
}

// PLACEHOLDER: the backup command's flags are not handled yet. The command parses its
// arguments and fails without touching any state.
MStatus motionArk::doIt(const MArgList& args) {
    MStatus status;
    MArgDatabase db(syntax(), args, &status);
    if (!status)
        return status;
    return MS::kNotImplemented;
}
