// Helpers of the Windows file system: UTF-8 and wide text, paths as the wide-character calls
// take them, the system's text of an error, file times.
#pragma once
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay functions
#endif
#include <windows.h>

#include <cstdint>
#include <string>

namespace files::win32 {

// The wide text of UTF-8; false when the bytes are not UTF-8 (a name that would otherwise
// reach another file than the one meant).
bool toWide(const std::string& utf8, std::wstring& wide);
// The UTF-8 text of wide text.
std::string toUtf8(const wchar_t* text, std::size_t size);
inline std::string toUtf8(const std::wstring& text) {
    return toUtf8(text.data(), text.size());
}

inline bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// How many characters of the path name its root: "C:\", "C:", "\\server\share\", "\\?\C:\",
// "\\?\UNC\server\share\", "\"; 0 for a relative path.
std::size_t rootLength(const std::wstring& path);

// A name of one folder entry: not empty, not "." or "..", without a separator, a drive or
// stream colon, or a NUL.
bool isPlainName(const std::wstring& name);

// The path as the wide calls take it: a path too long for the classic limit becomes an
// extended-length one ("\\?\C:\...", "\\?\UNC\server\share\..."), absolute and with "\".
std::wstring systemPath(const std::wstring& path);

// folder + "\" + name.
std::wstring joined(const std::wstring& folder, const std::wstring& name);

// The system's text of the error, without its trailing period and line break.
std::string errorText(DWORD error);

// FILETIME (100 ns steps since 1601) as seconds since 1970.
std::int64_t unixSeconds(const FILETIME& time);

// Whether a reparse point of this tag stands for another file or folder (a symbolic link, a
// junction): such a point is a link; other tags (cloud placeholders, deduplicated files) mark
// files and folders that are really there.
inline bool isLinkTag(DWORD attributes, DWORD tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag);
}

// A handle closed when the object goes.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : h_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~Handle() { reset(); }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    // Closes the handle; false when closing reported a failure.
    bool reset(HANDLE h = INVALID_HANDLE_VALUE) {
        bool closed = true;
        if (*this)
            closed = ::CloseHandle(h_) != 0;
        h_ = h;
        return closed;
    }

  private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

} // namespace files::win32
