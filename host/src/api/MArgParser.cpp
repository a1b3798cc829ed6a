// Argument parsing against a syntax, with the host's own errors for bad arguments.
#include <MArgParser.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

#include <cmath>
#include <cstdlib>

using hostsim::Value;

namespace {

void parseError(const std::string& text) {
    hostsim::Host::instance().output().write(hostsim::OutputKind::Error, text);
}

const char* typeWord(MSyntax::MArgType t) {
    switch (t) {
    case MSyntax::kBoolean:
        return "boolean";
    case MSyntax::kLong:
        return "int";
    case MSyntax::kUnsigned:
        return "unsigned int";
    case MSyntax::kDouble:
    case MSyntax::kDistance:
    case MSyntax::kAngle:
    case MSyntax::kTime:
        return "float";
    default:
        return "string";
    }
}

bool readNumber(const Value& v, double& out) {
    if (v.isNumber()) {
        out = v.asFloat();
        return true;
    }
    if (v.type() != Value::Type::String)
        return false;
    MString s(v.asString().c_str());
    if (!s.isDouble())
        return false;
    out = s.asDouble();
    return true;
}

// The argument converted to the flag's type, or false when it can't be.
bool convertArgument(const Value& v, MSyntax::MArgType type, Value& out) {
    double d = 0;
    switch (type) {
    case MSyntax::kBoolean: {
        if (v.type() == Value::Type::String) {
            const std::string& s = v.asString();
            if (s == "true" || s == "on" || s == "yes") {
                out = Value::ofInt(1);
                return true;
            }
            if (s == "false" || s == "off" || s == "no") {
                out = Value::ofInt(0);
                return true;
            }
        }
        if (!readNumber(v, d))
            return false;
        out = Value::ofInt(d != 0);
        return true;
    }
    case MSyntax::kLong:
    case MSyntax::kUnsigned:
        if (!readNumber(v, d) || !std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
            return false;
        if (type == MSyntax::kUnsigned && d < 0)
            return false;
        out = Value::ofInt(static_cast<int>(d));
        return true;
    case MSyntax::kDouble:
    case MSyntax::kDistance:
    case MSyntax::kAngle:
    case MSyntax::kTime:
        if (!readNumber(v, d))
            return false;
        out = Value::ofFloat(d);
        return true;
    default:
        if (v.isArray())
            return false;
        out = Value::ofString(v.asString());
        return true;
    }
}

std::string bare(const char* name) {
    std::string s = name ? name : "";
    return !s.empty() && s[0] == '-' ? s.substr(1) : s;
}

using hostsim::ArgItem;
using hostsim::ArgParserState;
using hostsim::SyntaxFlag;
using hostsim::SyntaxState;

// Whether an argument is the word of a mode (-q/-query, -e/-edit) the syntax enables.
bool isMode(const ArgItem& item, const char* s, const char* l, bool enabled) {
    return enabled && item.flagWord && (item.value.asString() == s || item.value.asString() == l);
}
bool isModeWord(const SyntaxState& syntax, const ArgItem& item) {
    return isMode(item, "-q", "-query", syntax.query) || isMode(item, "-e", "-edit", syntax.edit);
}

// The arguments of the flag at items[i], converted to its types; i moves to the last one.
// Gives the error text, or "" when they are all there and convert.
std::string readFlagArguments(const SyntaxFlag& flag, const std::vector<ArgItem>& items,
                              std::size_t& i, bool query, std::vector<Value>& values) {
    // In query mode a flag names what is asked and takes no arguments, unless the syntax says
    // it takes them in query mode too.
    std::size_t needed = query && !flag.queryWithArgs ? 0 : flag.args.size();
    if (query && flag.queryWithArgs && flag.queryArgsOptional &&
        (i + 1 >= items.size() || items[i + 1].flagWord))
        needed = 0;
    for (std::size_t k = 0; k < needed; ++k) {
        if (i + 1 >= items.size() || items[i + 1].flagWord)
            return "Flag '-" + flag.longName + "' needs " + std::to_string(needed) +
                   (needed == 1 ? " argument." : " arguments.");
        ++i;
        Value converted;
        if (!convertArgument(items[i].value, flag.args[k], converted))
            return "Invalid argument " + std::to_string(k + 1) + " of flag '-" + flag.longName +
                   "', '" + items[i].value.asString() + "'. Expected argument of type '" +
                   typeWord(flag.args[k]) + "'.";
        values.push_back(std::move(converted));
    }
    return "";
}

// Records one use of a flag with its arguments; the error text when it may not be used again.
std::string recordUse(ArgParserState& state, const SyntaxFlag& flag, std::vector<Value> values) {
    auto& uses = state.uses[flag.shortName];
    if (!uses.empty() && !flag.multiUse && !state.query)
        return "Flag '-" + flag.longName + "' can only be used once.";
    uses.push_back(std::move(values));
    state.order.push_back(flag.shortName);
    // Argument types are asked only of the flags given.
    if (!state.types.count(flag.shortName)) {
        state.types[flag.shortName] = flag.args;
        state.types[flag.longName] = flag.args;
    }
    return "";
}

// Reads the flags with their arguments and the objects, after the mode words; the error text
// of the first argument that does not fit, or "".
std::string readArguments(const SyntaxState& syntax, const std::vector<ArgItem>& items,
                          ArgParserState& state) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (isModeWord(syntax, item))
            continue;
        if (!item.flagWord) {
            state.objects.push_back(item.value);
            continue;
        }
        std::string word = item.value.asString();
        const SyntaxFlag* flag = syntax.find(word);
        if (!flag)
            return "Invalid flag '" + word + "'.";
        std::vector<Value> values;
        std::string error = readFlagArguments(*flag, items, i, state.query, values);
        if (error.empty())
            error = recordUse(state, *flag, std::move(values));
        if (!error.empty())
            return error;
    }
    return "";
}

// The error text when the objects are more or fewer than the syntax takes, or "".
std::string checkObjects(const SyntaxState& syntax, const ArgParserState& state) {
    if (syntax.objects == MSyntax::kNone && !state.objects.empty())
        return "Too many arguments: '" + state.objects.front().asString() + "' was not expected.";
    if (syntax.objects == MSyntax::kNone)
        return "";
    if (state.objects.size() < syntax.minObjects)
        return "Too few objects: at least " + std::to_string(syntax.minObjects) + " needed.";
    if (state.objects.size() > syntax.maxObjects)
        return "Too many objects: at most " + std::to_string(syntax.maxObjects) + " allowed.";
    return "";
}

} // namespace

MArgParser::MArgParser() : state_(std::make_shared<hostsim::ArgParserState>()) {}
MArgParser::~MArgParser() = default;

unsigned int MArgParser::numberOfFlagsUsed() const {
    return static_cast<unsigned int>(state_->order.size());
}

MArgParser::MArgParser(const MSyntax& syntaxArg, const MArgList& args, MStatus* status)
    : state_(std::make_shared<hostsim::ArgParserState>()) {
    const hostsim::SyntaxState& syntax = hostsim::syntaxState(syntaxArg);
    const auto& items = hostsim::argItems(args);
    for (const auto& item : items) {
        if (isMode(item, "-q", "-query", syntax.query))
            state_->query = true;
        if (isMode(item, "-e", "-edit", syntax.edit))
            state_->edit = true;
    }
    std::string error = readArguments(syntax, items, *state_);
    if (error.empty())
        error = checkObjects(syntax, *state_);
    if (!error.empty()) {
        parseError(error);
        if (status)
            *status = MS::kFailure;
        state_->uses.clear();
        state_->order.clear();
        state_->objects.clear();
        return;
    }
    // Keep the long names reachable too.
    for (const auto& f : syntax.flags) {
        auto it = state_->uses.find(f.shortName);
        if (it != state_->uses.end())
            state_->uses[f.longName] = it->second;
    }
    state_->parsed = true;
    if (status)
        *status = MS::kSuccess;
}

bool MArgParser::isQuery(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return state_->query;
}
bool MArgParser::isEdit(MStatus* status) const {
    if (status)
        *status = MS::kSuccess;
    return state_->edit;
}
bool MArgParser::isFlagSet(const char* flag, MStatus* status) const {
    if (status)
        *status = state_->parsed ? MS::kSuccess : MS::kFailure;
    return state_->uses.count(bare(flag)) != 0;
}
unsigned int MArgParser::numberOfFlagUses(const char* flag) const {
    auto it = state_->uses.find(bare(flag));
    return it == state_->uses.end() ? 0 : static_cast<unsigned int>(it->second.size());
}

static const Value* argumentOf(const hostsim::ArgParserState* state_, const char* flag,
                               unsigned int index, unsigned int use, MSyntax::MArgType* type) {
    auto it = state_->uses.find(bare(flag));
    if (it == state_->uses.end() || use >= it->second.size() || index >= it->second[use].size())
        return nullptr;
    auto t = state_->types.find(bare(flag));
    if (type)
        *type = t != state_->types.end() && index < t->second.size() ? t->second[index]
                                                                     : MSyntax::kString;
    return &it->second[use][index];
}

MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, bool& value) const {
    const Value* v = argumentOf(state_.get(), flag, index, 0, nullptr);
    if (!v)
        return MS::kFailure;
    Value b;
    if (!convertArgument(*v, MSyntax::kBoolean, b))
        return MS::kFailure;
    value = b.asInt() != 0;
    return MS::kSuccess;
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, int& value) const {
    const Value* v = argumentOf(state_.get(), flag, index, 0, nullptr);
    Value n;
    if (!v || !convertArgument(*v, MSyntax::kLong, n))
        return MS::kFailure;
    value = n.asInt();
    return MS::kSuccess;
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index,
                                    unsigned int& value) const {
    const Value* v = argumentOf(state_.get(), flag, index, 0, nullptr);
    Value n;
    if (!v || !convertArgument(*v, MSyntax::kUnsigned, n))
        return MS::kFailure;
    value = static_cast<unsigned int>(n.asInt());
    return MS::kSuccess;
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, double& value) const {
    const Value* v = argumentOf(state_.get(), flag, index, 0, nullptr);
    Value n;
    if (!v || !convertArgument(*v, MSyntax::kDouble, n))
        return MS::kFailure;
    value = n.asFloat();
    return MS::kSuccess;
}
MStatus MArgParser::getFlagArgument(const char* flag, unsigned int index, MString& value) const {
    const Value* v = argumentOf(state_.get(), flag, index, 0, nullptr);
    if (!v)
        return MS::kFailure;
    value = hostsim::toMString(v->asString());
    return MS::kSuccess;
}
MStatus MArgParser::getFlagArgumentList(const char* flag, unsigned int use, MArgList& args) const {
    auto it = state_->uses.find(bare(flag));
    if (it == state_->uses.end() || use >= it->second.size())
        return MS::kFailure;
    for (const auto& v : it->second[use])
        hostsim::argItems(args).push_back({v, false});
    return MS::kSuccess;
}
MStatus MArgParser::getObjects(MStringArray& objects) const {
    objects.clear();
    if (!state_->parsed)
        return MS::kFailure;
    for (const auto& v : state_->objects)
        objects.append(hostsim::toMString(v.asString()));
    return MS::kSuccess;
}
MString MArgParser::commandArgumentString(unsigned int index, MStatus* status) const {
    bool ok = index < state_->objects.size();
    if (status)
        *status = ok ? MS::kSuccess : MS::kFailure;
    return ok ? hostsim::toMString(state_->objects[index].asString()) : MString();
}
