#include "Win32Paths.h"

#include "FileSystem.h"

#include <boost/nowide/convert.hpp>
#include <boost/nowide/utf/utf.hpp>

namespace files::win32 {

namespace {

bool isValidUtf8(const std::string& text) {
    using Traits = boost::nowide::utf::utf_traits<char>;
    auto p = text.begin();
    while (p != text.end()) {
        boost::nowide::utf::code_point c = Traits::decode(p, text.end());
        if (c == boost::nowide::utf::illegal || c == boost::nowide::utf::incomplete)
            return false;
    }
    return true;
}

bool startsWith(const std::wstring& text, const wchar_t* head) {
    return text.rfind(head, 0) == 0;
}

bool isDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The end of the server and share names after a UNC path's leading part, with the separator
// that follows them.
std::size_t shareEnd(const std::wstring& path, std::size_t from) {
    std::size_t at = from;
    for (int names = 0; names < 2 && at < path.size(); ++names) {
        while (at < path.size() && !isSeparator(path[at]))
            ++at;
        if (at < path.size())
            ++at;
    }
    return at;
}

// Paths at least this long take the extended-length form: the classic limit is MAX_PATH
// characters, and a folder must leave room for an 8.3 file name in it.
constexpr std::size_t kClassicLimit = MAX_PATH - 12;

} // namespace

bool toWide(const std::string& utf8, std::wstring& wide) {
    if (!isValidUtf8(utf8))
        return false;
    wide = boost::nowide::widen(utf8);
    return true;
}

std::string toUtf8(const wchar_t* text, std::size_t size) {
    return boost::nowide::narrow(text, size);
}

std::size_t rootLength(const std::wstring& path) {
    if (startsWith(path, L"\\\\?\\UNC\\"))
        return shareEnd(path, 8);
    if (startsWith(path, L"\\\\?\\") || startsWith(path, L"\\\\.\\")) {
        std::size_t at = 4;
        while (at < path.size() && !isSeparator(path[at]))
            ++at;
        return at < path.size() ? at + 1 : at;
    }
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return shareEnd(path, 2);
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':')
        return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
    return !path.empty() && isSeparator(path[0]) ? 1 : 0;
}

bool isPlainName(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..")
        return false;
    return name.find_first_of(std::wstring(L"\\/:\0", 4)) == std::wstring::npos;
}

std::wstring systemPath(const std::wstring& path) {
    if (path.size() < kClassicLimit || startsWith(path, L"\\\\?\\") || startsWith(path, L"\\\\.\\"))
        return path;
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    DWORD got = size == 0 ? 0 : ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (got == 0 || got >= size)
        return path;
    full.resize(got);
    if (startsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring joined(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty())
        return name;
    return isSeparator(folder.back()) ? folder + name : folder + L"\\" + name;
}

std::string errorText(DWORD error) {
    wchar_t* text = nullptr;
    DWORD size = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = size && text ? std::wstring(text, size) : std::wstring();
    if (text)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty())
        return "system error " + std::to_string(error);
    return toUtf8(message);
}

std::int64_t unixSeconds(const FILETIME& time) {
    constexpr std::int64_t kStepsPerSecond = 10000000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    std::uint64_t steps =
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::int64_t>(steps / kStepsPerSecond) - kSecondsFrom1601To1970;
}

} // namespace files::win32

namespace files {

namespace {

// The host's 8-bit text is in the system's ANSI code page; one that is UTF-8 needs no change.
bool hostTextIsUtf8() {
    return ::GetACP() == CP_UTF8;
}

} // namespace

std::string fromHostText(std::string_view host) {
    if (host.empty() || hostTextIsUtf8())
        return std::string(host);
    int size =
        ::MultiByteToWideChar(CP_ACP, 0, host.data(), static_cast<int>(host.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (size <= 0 || ::MultiByteToWideChar(CP_ACP, 0, host.data(), static_cast<int>(host.size()),
                                           wide.data(), size) != size)
        return std::string(host);
    return win32::toUtf8(wide);
}

std::string toHostText(std::string_view utf8, bool* exact) {
    if (exact)
        *exact = true;
    std::wstring wide;
    if (utf8.empty() || hostTextIsUtf8() || !win32::toWide(std::string(utf8), wide)) {
        if (exact && !utf8.empty() && !hostTextIsUtf8())
            *exact = false;
        return std::string(utf8);
    }
    // A character the code page lacks counts as lost, not as a look-alike ("e" + accent as
    // "e´"), which would name another file.
    constexpr DWORD kNoLookalikes = WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    int size = ::WideCharToMultiByte(CP_ACP, kNoLookalikes, wide.data(),
                                     static_cast<int>(wide.size()), nullptr, 0, nullptr, &lost);
    std::string host(static_cast<std::size_t>(size), '\0');
    if (size <= 0 ||
        ::WideCharToMultiByte(CP_ACP, kNoLookalikes, wide.data(), static_cast<int>(wide.size()),
                              host.data(), size, nullptr, &lost) != size) {
        if (exact)
            *exact = false;
        return std::string(utf8);
    }
    if (exact && lost)
        *exact = false;
    return host;
}

} // namespace files
