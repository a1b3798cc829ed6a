/*
 * Builds a command's syntax as a list of flags held in one reference-counted state. Copies and
 * assignments of MSyntax point at the same state, so a flag added through one copy is seen through
 * every copy, and the last owner deletes the state. Flag names are stored without their leading
 * dash and can be found by either short or long name. Object format, object count limits and the
 * query and edit switches are stored in the same state.
 */
#include <MSyntax.h>
#include <hostsim/api/ApiAccess.h>

#include <utility>

using hostsim::SyntaxFlag;
using hostsim::SyntaxState;

namespace {
std::string bare(const char* name) {
    std::string s = name ? name : "";
    // Only one leading dash is removed: "-v" becomes "v", and "--v" becomes "-v".
    return !s.empty() && s[0] == '-' ? s.substr(1) : s;
}
} // namespace

namespace hostsim {
const SyntaxFlag* SyntaxState::find(const std::string& name) const {
    std::string n = bare(name.c_str());
    // An empty name never matches, so a flag stored with an empty long name cannot be found
    // through that name.
    if (n.empty())
        return nullptr;
    for (const auto& f : flags)
        if (f.shortName == n || f.longName == n)
            return &f;
    return nullptr;
}

SyntaxFlag* SyntaxState::find(const std::string& name) {
    return const_cast<SyntaxFlag*>(std::as_const(*this).find(name));
}
} // namespace hostsim

MSyntax::MSyntax() : state_(new SyntaxState) {}

MSyntax::MSyntax(const MSyntax& other) : state_(other.state_) {
    ++state_->references;
}

MSyntax::~MSyntax() {
    if (--state_->references == 0)
        delete state_;
}

MSyntax& MSyntax::operator=(const MSyntax& rhs) {
    // rhs is counted up before this state is counted down, so assigning an object to itself cannot
    // delete the state still in use.
    ++rhs.state_->references;
    if (--state_->references == 0)
        delete state_;
    state_ = rhs.state_;
    return *this;
}

MStatus MSyntax::addFlag(const char* shortName, const char* longName, MArgType a1, MArgType a2,
                         MArgType a3, MArgType a4, MArgType a5, MArgType a6) {
    SyntaxFlag f;
    f.shortName = bare(shortName);
    f.longName = bare(longName);
    // A short name is required, and a name already used as any flag's short or long name is
    // refused.
    if (f.shortName.empty() || state_->find(f.shortName) || state_->find(f.longName))
        return MS::kFailure;
    for (MArgType t : {a1, a2, a3, a4, a5, a6}) {
        // Argument types are read in order up to the first kNoArg or kInvalidArgType; for example
        // (kDouble, kNoArg, kDouble) gives a flag with one argument.
        if (t == kNoArg || t == kInvalidArgType)
            break;
        f.args.push_back(t);
    }
    state_->flags.push_back(std::move(f));
    return MS::kSuccess;
}

MStatus MSyntax::makeFlagMultiUse(const char* flag) {
    SyntaxFlag* f = state_->find(bare(flag));
    if (!f)
        return MS::kFailure;
    f->multiUse = true;
    return MS::kSuccess;
}

#if MAYA_API_VERSION >= 201100
MStatus MSyntax::makeFlagQueryWithFullArgs(const char* flag, bool queryArgsAreOptional) {
    SyntaxFlag* f = state_->find(bare(flag));
    if (!f)
        return MS::kFailure;
    f->queryWithArgs = true;
    f->queryArgsOptional = queryArgsAreOptional;
    return MS::kSuccess;
}
#endif

// The setting is accepted and ignored.
void MSyntax::useSelectionAsDefault(bool) {}

MStatus MSyntax::setObjectType(MObjectFormat format, unsigned int minimum) {
    // Leaving out the maximum means no practical limit, 0xffffffff.
    return setObjectType(format, minimum, 0xffffffffu);
}

MStatus MSyntax::setObjectType(MObjectFormat format, unsigned int minimum, unsigned int maximum) {
    state_->objects = format;
    state_->minObjects = minimum;
    state_->maxObjects = maximum;
    return MS::kSuccess;
}

void MSyntax::enableQuery(bool on) {
    state_->query = on;
}

void MSyntax::enableEdit(bool on) {
    state_->edit = on;
}
