/*
 * Gives commands their default behavior. doIt, undoIt and redoIt all fail and the command reports
 * itself as not undoable, so a subclass must override the steps it supports. Each command owns a
 * heap MSyntax, and syntax() returns a copy that shares its state through MSyntax's reference
 * count. Every setResult overload replaces the host's single current result value, while
 * appendToResult rebuilds it as a string array one item longer. The display helpers forward to
 * MGlobal, and setCommandSyntax lets host code swap a command's syntax through ApiAccess.
 */
#include <MDoubleArray.h>
#include <MGlobal.h>
#include <MIntArray.h>
#include <MPxCommand.h>
#include <MString.h>
#include <MStringArray.h>
#include <MSyntax.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

#include "api/CommandSyntax.h"

using hostsim::Host;
using hostsim::Value;

MPxCommand::MPxCommand() : syntax_(new MSyntax) {}
MPxCommand::~MPxCommand() {
    delete syntax_;
}
MStatus MPxCommand::doIt(const MArgList&) {
    return MS::kFailure;
}
MStatus MPxCommand::undoIt() {
    return MS::kFailure;
}
MStatus MPxCommand::redoIt() {
    return MS::kFailure;
}
bool MPxCommand::isUndoable() const {
    return false;
}
bool MPxCommand::hasSyntax() const {
    return true;
}
MSyntax MPxCommand::syntax() const {
    return *syntax_;
}

void MPxCommand::setResult(bool value) {
    // The result has no boolean kind here: true is stored as the int 1 and false as 0.
    Host::instance().currentResult() = Value::ofInt(value ? 1 : 0);
}
void MPxCommand::setResult(int value) {
    Host::instance().currentResult() = Value::ofInt(value);
}
void MPxCommand::setResult(double value) {
    Host::instance().currentResult() = Value::ofFloat(value);
}
void MPxCommand::setResult(const MString& value) {
    Host::instance().currentResult() = Value::ofString(value.asChar());
}
void MPxCommand::setResult(const char* value) {
    // Wrapping the text in an MString sends it through MString's char-text conversion, so it is
    // stored exactly as the MString overload would store it.
    setResult(MString(value));
}
void MPxCommand::setResult(const MStringArray& value) {
    std::vector<std::string> v;
    for (const auto& s : hostsim::items(value))
        v.push_back(s.asChar());
    Host::instance().currentResult() = Value::ofStringArray(std::move(v));
}
void MPxCommand::setResult(const MIntArray& value) {
    Host::instance().currentResult() = Value::ofIntArray(hostsim::toStd(value));
}
void MPxCommand::setResult(const MDoubleArray& value) {
    Host::instance().currentResult() = Value::ofFloatArray(hostsim::toStd(value));
}
void MPxCommand::appendToResult(const MString& value) {
    Value& r = Host::instance().currentResult();
    // Whatever asStringArray yields for the current result becomes the head of the new array, so
    // repeated calls collect items in call order before the whole value is replaced.
    std::vector<std::string> v = r.asStringArray();
    v.push_back(value.asChar());
    r = Value::ofStringArray(std::move(v));
}
void MPxCommand::clearResult() {
    Host::instance().currentResult() = Value();
}
void MPxCommand::displayInfo(const MString& text) {
    MGlobal::displayInfo(text);
}
// The second argument is accepted but ignored, here and in displayError.
void MPxCommand::displayWarning(const MString& text, bool) {
    MGlobal::displayWarning(text);
}
void MPxCommand::displayError(const MString& text, bool) {
    MGlobal::displayError(text);
}

namespace hostsim {
void setCommandSyntax(MPxCommand& command, const MSyntax& syntax) {
    // Assigning an MSyntax shares the given syntax's reference-counted state, so later flags added
    // through either object show up in both.
    ApiAccess::syntax(command) = syntax;
}
} // namespace hostsim
