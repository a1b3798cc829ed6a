#include <MArgList.h>
#include <hostsim/Text.h>

unsigned int MArgList::length(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return static_cast<unsigned int>(items_.size());
}

namespace {
bool inRange(std::size_t i, std::size_t n, MStatus* status) {
    if (status)
        *status = i < n ? MS::kSuccess : MS::kFailure;
    return i < n;
}
} // namespace

MString MArgList::asString(unsigned int index, MStatus* status) const {
    return inRange(index, items_.size(), status)
               ? hostsim::toMString(items_[index].value.asString())
               : MString();
}
int MArgList::asInt(unsigned int index, MStatus* status) const {
    return inRange(index, items_.size(), status) ? items_[index].value.asInt() : 0;
}
double MArgList::asDouble(unsigned int index, MStatus* status) const {
    return inRange(index, items_.size(), status) ? items_[index].value.asFloat() : 0.0;
}
bool MArgList::asBool(unsigned int index, MStatus* status) const {
    return inRange(index, items_.size(), status) ? items_[index].value.truthy() : false;
}

MArgList& MArgList::addArg(const MString& text) {
    return add({hostsim::Value::ofString(text.asChar()), false});
}
MArgList& MArgList::addArg(int value) {
    return add({hostsim::Value::ofInt(value), false});
}
MArgList& MArgList::addArg(double value) {
    return add({hostsim::Value::ofFloat(value), false});
}
MArgList& MArgList::addFlag(const MString& flag) {
    std::string f = flag.asChar();
    if (f.empty() || f[0] != '-')
        f = "-" + f;
    return add({hostsim::Value::ofString(f), true});
}
MArgList& MArgList::add(Item item) {
    items_.push_back(std::move(item));
    return *this;
}
