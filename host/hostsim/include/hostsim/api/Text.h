// Conversions between the host's text and array classes and the standard library's, for the
// stand-in host's own code.
#pragma once
#include <MDoubleArray.h>
#include <MIntArray.h>
#include <MString.h>
#include <MStringArray.h>
#include <hostsim/base/NumberText.h>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hostsim {

// The stand-in keeps its text as UTF-8 and hands it to the API classes as it is, whatever 8-bit
// code page the char members use (Windows: the ANSI one).
struct TextAccess {
    static MString fromUtf8(std::string_view text) {
        MString r;
        r.s_.assign(text.data(), text.size());
        return r;
    }
    static const std::string& utf8(const MString& text) { return text.s_; }
};

inline MString toMString(std::string_view text) {
    return TextAccess::fromUtf8(text);
}
inline std::string toStd(const MString& text) {
    return TextAccess::utf8(text);
}
inline std::vector<std::string> toStd(const MStringArray& items) {
    std::vector<std::string> r;
    r.reserve(items.length());
    for (unsigned int i = 0; i < items.length(); ++i)
        r.push_back(toStd(items[i]));
    return r;
}
inline std::vector<int> toStd(const MIntArray& items) {
    std::vector<int> r;
    for (unsigned int i = 0; i < items.length(); ++i)
        r.push_back(items[i]);
    return r;
}
inline std::vector<double> toStd(const MDoubleArray& items) {
    std::vector<double> r;
    for (unsigned int i = 0; i < items.length(); ++i)
        r.push_back(items[i]);
    return r;
}
// The elements of a host array, in order, for range loops.
template <typename Array> auto items(const Array& array) {
    std::vector<std::decay_t<decltype(array[0])>> r;
    r.reserve(array.length());
    for (unsigned int i = 0; i < array.length(); ++i)
        r.push_back(array[i]);
    return r;
}

inline MStringArray toMStringArray(const std::vector<std::string>& items) {
    MStringArray r;
    for (const auto& s : items)
        r.append(toMString(s));
    return r;
}

} // namespace hostsim
