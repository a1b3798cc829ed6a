#include <MSyntax.h>

namespace {
std::string bare(const char* name) {
    std::string s = name ? name : "";
    return !s.empty() && s[0] == '-' ? s.substr(1) : s;
}
} // namespace

MStatus MSyntax::addFlag(const char* shortName, const char* longName, MArgType a1, MArgType a2,
                         MArgType a3, MArgType a4, MArgType a5, MArgType a6) {
    Flag f;
    f.shortName = bare(shortName);
    f.longName = bare(longName);
    if (f.shortName.empty() || find(f.shortName) || find(f.longName))
        return MS::kFailure;
    for (MArgType t : {a1, a2, a3, a4, a5, a6}) {
        if (t == kNoArg)
            break;
        f.args.push_back(t);
    }
    flags_.push_back(std::move(f));
    return MS::kSuccess;
}

MStatus MSyntax::makeFlagMultiUse(const char* flag) {
    for (auto& f : flags_)
        if (f.shortName == bare(flag) || f.longName == bare(flag)) {
            f.multiUse = true;
            return MS::kSuccess;
        }
    return MS::kFailure;
}

MStatus MSyntax::makeFlagQueryWithFullArgs(const char* flag, bool argsOptional) {
    for (auto& f : flags_)
        if (f.shortName == bare(flag) || f.longName == bare(flag)) {
            f.queryWithArgs = true;
            f.queryArgsOptional = argsOptional;
            return MS::kSuccess;
        }
    return MS::kFailure;
}

MStatus MSyntax::setObjectType(MObjectFormat format, unsigned int minimum, unsigned int maximum) {
    objects_ = format;
    minObjects_ = minimum;
    maxObjects_ = maximum;
    return MS::kSuccess;
}

const MSyntax::Flag* MSyntax::find(const std::string& name) const {
    std::string n = bare(name.c_str());
    if (n.empty())
        return nullptr;
    for (const auto& f : flags_)
        if (f.shortName == n || f.longName == n)
            return &f;
    return nullptr;
}
