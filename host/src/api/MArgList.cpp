#include <MArgList.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>

using hostsim::ArgItems;

MArgList::MArgList() : items_(std::make_unique<ArgItems>()) {}
MArgList::MArgList(const MArgList& other) : items_(std::make_unique<ArgItems>(*other.items_)) {}
MArgList::~MArgList() = default;
MArgList& MArgList::operator=(const MArgList& other) {
    if (this != &other)
        *items_ = *other.items_;
    return *this;
}

unsigned int MArgList::length(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return static_cast<unsigned int>(items_->items.size());
}

namespace {
bool inRange(std::size_t i, std::size_t n, MStatus* status) {
    if (status)
        *status = i < n ? MS::kSuccess : MS::kFailure;
    return i < n;
}
} // namespace

MString MArgList::asString(unsigned int index, MStatus* status) const {
    return inRange(index, items_->items.size(), status)
               ? hostsim::toMString(items_->items[index].value.asString())
               : MString();
}
int MArgList::asInt(unsigned int index, MStatus* status) const {
    return inRange(index, items_->items.size(), status) ? items_->items[index].value.asInt() : 0;
}
double MArgList::asDouble(unsigned int index, MStatus* status) const {
    return inRange(index, items_->items.size(), status) ? items_->items[index].value.asFloat()
                                                        : 0.0;
}
bool MArgList::asBool(unsigned int index, MStatus* status) const {
    return inRange(index, items_->items.size(), status) ? items_->items[index].value.truthy()
                                                        : false;
}
