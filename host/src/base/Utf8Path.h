// The stand-in host keeps paths as UTF-8 text; these turn them into the standard library's
// paths and back, so that on Windows, where a path holds wide characters, no character is lost
// to the 8-bit code page.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace hostsim {

inline std::filesystem::path utf8Path(std::string_view text) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string utf8Text(const std::filesystem::path& path) {
    std::u8string s = path.generic_u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

} // namespace hostsim
