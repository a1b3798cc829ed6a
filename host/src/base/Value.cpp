// Values of the host language and their conversions.
#include <hostsim/base/NumberText.h>
#include <hostsim/base/Value.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hostsim {

Value Value::ofInt(int v) {
    Value r;
    r.type_ = Type::Int;
    r.i_ = v;
    return r;
}
Value Value::ofFloat(double v) {
    Value r;
    r.type_ = Type::Float;
    r.f_ = v;
    return r;
}
Value Value::ofString(std::string v) {
    Value r;
    r.type_ = Type::String;
    if (!v.empty())
        r.s_ = std::make_shared<std::string>(std::move(v));
    return r;
}

const std::string& Value::text() const {
    static const std::string empty;
    return s_ ? *s_ : empty;
}

void Value::appendText(std::string_view tail) {
    if (!s_ || s_.use_count() > 1)
        s_ = std::make_shared<std::string>(text());
    s_->append(tail);
}
Value Value::ofIntArray(std::vector<int> v) {
    Value r;
    r.type_ = Type::IntArray;
    r.ints_ = std::move(v);
    return r;
}
Value Value::ofFloatArray(std::vector<double> v) {
    Value r;
    r.type_ = Type::FloatArray;
    r.floats_ = std::move(v);
    return r;
}
Value Value::ofStringArray(std::vector<std::string> v) {
    Value r;
    r.type_ = Type::StringArray;
    r.strings_ = std::move(v);
    return r;
}

bool Value::isArray() const {
    return type_ == Type::IntArray || type_ == Type::FloatArray || type_ == Type::StringArray;
}

std::size_t Value::size() const {
    switch (type_) {
    case Type::IntArray:
        return ints_.size();
    case Type::FloatArray:
        return floats_.size();
    case Type::StringArray:
        return strings_.size();
    case Type::String:
        return text().size();
    default:
        return 0;
    }
}

std::string Value::asString() const {
    switch (type_) {
    case Type::Int:
        return std::to_string(i_);
    case Type::Float:
        return hostsim::numberText(f_);
    case Type::String:
        return text();
    case Type::None:
        return "";
    default:
        return display();
    }
}

namespace {

// A float as an int: the fraction dropped, values beyond the range held at its ends, NaN as 0.
int clampedInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int clampedInt(long v) {
    return static_cast<int>(
        std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

int Value::asInt() const {
    switch (type_) {
    case Type::Int:
        return i_;
    case Type::Float:
        return clampedInt(f_);
    case Type::String:
        return clampedInt(std::strtol(text().c_str(), nullptr, 10));
    default:
        return static_cast<int>(size());
    }
}

double Value::asFloat() const {
    switch (type_) {
    case Type::Int:
        return i_;
    case Type::Float:
        return f_;
    case Type::String:
        return std::strtod(text().c_str(), nullptr);
    default:
        return static_cast<double>(size());
    }
}

bool Value::truthy() const {
    switch (type_) {
    case Type::Int:
        return i_ != 0;
    case Type::Float:
        return f_ != 0;
    case Type::String:
        return !text().empty();
    case Type::None:
        return false;
    default:
        return size() != 0;
    }
}

std::vector<std::string> Value::asStringArray() const {
    std::vector<std::string> r;
    switch (type_) {
    case Type::StringArray:
        return strings_;
    case Type::IntArray:
        for (int v : ints_)
            r.push_back(std::to_string(v));
        return r;
    case Type::FloatArray:
        for (double v : floats_)
            r.push_back(hostsim::numberText(v));
        return r;
    case Type::None:
        return r;
    default:
        r.push_back(asString());
        return r;
    }
}

std::vector<int> Value::asIntArray() const {
    std::vector<int> r;
    switch (type_) {
    case Type::IntArray:
        return ints_;
    case Type::FloatArray:
        for (double v : floats_)
            r.push_back(clampedInt(v));
        return r;
    case Type::StringArray:
        for (auto& v : strings_)
            r.push_back(clampedInt(std::strtol(v.c_str(), nullptr, 10)));
        return r;
    case Type::None:
        return r;
    default:
        r.push_back(asInt());
        return r;
    }
}

std::vector<double> Value::asFloatArray() const {
    std::vector<double> r;
    switch (type_) {
    case Type::FloatArray:
        return floats_;
    case Type::IntArray:
        for (int v : ints_)
            r.push_back(v);
        return r;
    case Type::StringArray:
        for (auto& v : strings_)
            r.push_back(std::strtod(v.c_str(), nullptr));
        return r;
    case Type::None:
        return r;
    default:
        r.push_back(asFloat());
        return r;
    }
}

std::string Value::display() const {
    if (!isArray())
        return asString();
    std::string out;
    for (auto& s : asStringArray()) {
        if (!out.empty())
            out += ' ';
        out += s;
    }
    return out;
}

} // namespace hostsim
