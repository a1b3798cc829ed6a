// The context command base: the syntax and the parsed arguments the host gives it, and the
// result of its edit or query.
#include <MArgParser.h>
#include <MPxContextCommand.h>
#include <MString.h>
#include <MSyntax.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/core/Host.h>

// The owned state holds the syntax and parser that syntax() and parser() hand out; it is deleted
// with the command.
MPxContextCommand::MPxContextCommand() : state_(new hostsim::ContextCommandState) {}
MPxContextCommand::~MPxContextCommand() {
    delete state_;
}
// The edit and query defaults succeed without doing anything. makeObj returns NULL, so a subclass
// must override it to produce a context.
MStatus MPxContextCommand::doEditFlags() {
    return MS::kSuccess;
}
MStatus MPxContextCommand::doQueryFlags() {
    return MS::kSuccess;
}
MPxContext* MPxContextCommand::makeObj() {
    return NULL;
}
MStatus MPxContextCommand::appendSyntax() {
    return MS::kSuccess;
}

// The status is always kSuccess. The returned MSyntax shares the stored state through MSyntax's
// reference count.
MSyntax MPxContextCommand::syntax(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return state_->syntax;
}
MArgParser MPxContextCommand::parser(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return state_->parser;
}

// Unlike MPxCommand's overloads, these report kSuccess. The value goes into the same host-wide
// current result, with bool stored as the int 1 or 0.
MStatus MPxContextCommand::setResult(bool result) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofInt(result ? 1 : 0);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(int result) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofInt(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(double result) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofFloat(result);
    return MS::kSuccess;
}
MStatus MPxContextCommand::setResult(const MString& result) {
    hostsim::Host::instance().currentResult() = hostsim::Value::ofString(result.asChar());
    return MS::kSuccess;
}
