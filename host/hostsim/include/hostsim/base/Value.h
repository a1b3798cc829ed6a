// A value of the host language: nothing, int, float, string or an array of one of them.
#pragma once
#include <MTypes.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

class OPENMAYA_EXPORT Value {
  public:
    enum class Type { None, Int, Float, String, IntArray, FloatArray, StringArray };

    Value() = default;
    static Value ofInt(int v);
    static Value ofFloat(double v);
    static Value ofString(std::string v);
    static Value ofIntArray(std::vector<int> v);
    static Value ofFloatArray(std::vector<double> v);
    static Value ofStringArray(std::vector<std::string> v);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isArray() const;
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Float; }

    // Conversions as the language makes them: numbers print with the host's number text,
    // strings read as numbers from their leading digits, an array converts through its size.
    std::string asString() const;
    int asInt() const;
    double asFloat() const;
    bool truthy() const;
    std::vector<std::string> asStringArray() const;
    std::vector<int> asIntArray() const;
    std::vector<double> asFloatArray() const;
    std::size_t size() const;

    const std::vector<int>& ints() const { return ints_; }
    const std::vector<double>& floats() const { return floats_; }
    const std::vector<std::string>& strings() const { return strings_; }
    std::vector<int>& ints() { return ints_; }
    std::vector<double>& floats() { return floats_; }
    std::vector<std::string>& strings() { return strings_; }

    // A string value's text, read in place. Copies of a string value share its text until one
    // of them changes, so passing a long text around costs nothing.
    const std::string& text() const;
    // Appends to a string value's text; a text shared with other copies is copied first, so
    // repeated appends to one variable take time in proportion to what they add.
    void appendText(std::string_view tail);

    // The text the script output shows for a result: arrays as space-separated items.
    std::string display() const;

  private:
    Type type_ = Type::None;
    int i_ = 0;
    double f_ = 0;
    std::shared_ptr<std::string> s_; // String: the text, shared between copies; null when empty
    std::vector<int> ints_;
    std::vector<double> floats_;
    std::vector<std::string> strings_;
};

} // namespace hostsim
