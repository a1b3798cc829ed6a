// Host text operations and the host's number text.
#include <MString.h>
#include <MStringArray.h>
#include <hostsim/api/Text.h>

#include <hostsim/base/NumberText.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {
#if defined(_WIN32)
// Any byte at 0x80 or above marks the text as non-ASCII. ASCII bytes read the same in the ANSI
// code page and in UTF-8, so ASCII text skips conversion.
bool isAscii(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// The text in another code page, through UTF-16; characters the target lacks become its
// default character.
std::string recoded(const char* text, std::size_t size, UINT from, UINT to) {
    // The first call only measures the result. A failed measurement (zero or less) leaves an empty
    // buffer, so the conversion yields empty text rather than writing out of bounds.
    int wideSize = MultiByteToWideChar(from, 0, text, static_cast<int>(size), nullptr, 0);
    std::wstring wide(wideSize > 0 ? wideSize : 0, L'\0');
    MultiByteToWideChar(from, 0, text, static_cast<int>(size), wide.data(), wideSize);
    // The same measure-then-convert pair is used for the target code page.
    int outSize = WideCharToMultiByte(to, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string out(outSize > 0 ? outSize : 0, '\0');
    WideCharToMultiByte(to, 0, wide.data(), wideSize, out.data(), outSize, nullptr, nullptr);
    return out;
}

// 8-bit text of the char members (the ANSI code page) to the UTF-8 the string keeps.
std::string fromCharText(const char* text, std::size_t size) {
    if (isAscii(text, size))
        return std::string(text, size);
    return recoded(text, size, CP_ACP, CP_UTF8);
}
#else
// Elsewhere the host's 8-bit text is UTF-8 already.
std::string fromCharText(const char* text, std::size_t size) {
    return std::string(text, size);
}
#endif

// A null pointer gives empty text rather than a strlen on null.
std::string fromCharText(const char* text) {
    return text ? fromCharText(text, std::strlen(text)) : std::string();
}
} // namespace

MString::MString() = default;
// Char text is kept internally as UTF-8 and converted back only in asChar.
MString::MString(const char* charString) : s_(fromCharText(charString)) {}
// A null pointer or a length of zero or less gives an empty string.
MString::MString(const char* charString, int charLength)
    : s_(charString && charLength > 0 ? fromCharText(charString, charLength) : std::string()) {}
MString::MString(const MString& other) = default;
MString::~MString() = default;

const char* MString::asChar() const {
#if defined(_WIN32)
    // Non-ASCII text is converted back to the ANSI code page into the ansi_ member. The returned
    // pointer therefore points at ansi_, which the next such call overwrites.
    if (!isAscii(s_.data(), s_.size())) {
        ansi_ = recoded(s_.data(), s_.size(), CP_UTF8, CP_ACP);
        return ansi_.c_str();
    }
#endif
    return s_.c_str();
}
const char* MString::asChar(int& charLength) const {
    const char* text = asChar();
#if defined(_WIN32)
    // The length must be that of the buffer actually returned, and comparing pointers tells
    // whether it was s_ or ansi_.
    charLength = static_cast<int>(text == s_.c_str() ? s_.size() : ansi_.size());
#else
    charLength = static_cast<int>(s_.size());
#endif
    return text;
}
#if MAYA_API_VERSION >= 201000
// The stored UTF-8 is returned as is, with no code-page conversion.
const char* MString::asUTF8() const {
    return s_.c_str();
}
const char* MString::asUTF8(int& utf8Length) const {
    utf8Length = static_cast<int>(s_.size());
    return s_.c_str();
}
#endif
// The count is in UTF-8 bytes, and numChars returns the same count, so a two-byte character counts
// as 2.
unsigned int MString::length() const {
    return static_cast<unsigned int>(s_.size());
}
#if MAYA_API_VERSION >= 201000
unsigned int MString::numChars() const {
    return length();
}
#endif
void MString::clear() {
    s_.clear();
}

MStatus MString::set(const char* text) {
    s_ = fromCharText(text);
    return MS::kSuccess;
}
MStatus MString::set(const char* text, int length) {
    s_ = text && length > 0 ? fromCharText(text, length) : std::string();
    return MS::kSuccess;
}
MStatus MString::set(double value) {
    char buffer[64];
    // writeNumberText returns the end of the text it wrote, and only the bytes up to that point
    // are stored.
    s_.assign(buffer, hostsim::writeNumberText(value, buffer, buffer + sizeof buffer));
    return MS::kSuccess;
}
MStatus MString::set(double value, int precision) {
    char buffer[64];
    // This gives fixed-point notation with precision digits, and a negative precision is clamped
    // to 0; for example set(3.14159, 2) gives "3.14".
    std::snprintf(buffer, sizeof buffer, "%.*f", precision < 0 ? 0 : precision, value);
    s_ = buffer;
    return MS::kSuccess;
}

MString& MString::operator=(const MString& other) = default;
MString& MString::operator=(const char* other) {
    set(other);
    return *this;
}
MString& MString::operator=(double value) {
    set(value);
    return *this;
}
bool MString::operator==(const MString& other) const {
    return s_ == other.s_;
}
bool MString::operator==(const char* other) const {
    // The char text is converted the same way construction converts it, so the comparison is
    // between UTF-8 forms.
    return s_ == fromCharText(other);
}
bool MString::operator!=(const MString& other) const {
    return !(*this == other);
}
bool MString::operator!=(const char* other) const {
    return !(*this == other);
}
bool operator==(const char* a, const MString& b) {
    return b == a;
}
bool operator!=(const char* a, const MString& b) {
    return b != a;
}

MString& MString::operator+=(const MString& other) {
    s_ += other.s_;
    return *this;
}
MString& MString::operator+=(const char* text) {
    s_ += fromCharText(text);
    return *this;
}
MString& MString::operator+=(double value) {
    char buffer[64];
    // The number is formatted as in set(double) and appended.
    s_.append(buffer, hostsim::writeNumberText(value, buffer, buffer + sizeof buffer));
    return *this;
}
MString& MString::operator+=(float value) {
    // A float is widened to double and formatted through the same writeNumberText path.
    return *this += static_cast<double>(value);
}
MString& MString::operator+=(int value) {
    s_ += std::to_string(value);
    return *this;
}
MString& MString::operator+=(unsigned int value) {
    s_ += std::to_string(value);
    return *this;
}

MStatus MString::split(char delimiter, MStringArray& output) const {
    // The output is cleared first, and empty pieces are dropped: "a,,b" gives "a" and "b", "a,"
    // gives only "a", and an empty string gives no pieces.
    output.clear();
    std::size_t start = 0;
    while (start <= s_.size()) {
        std::size_t end = s_.find(delimiter, start);
        if (end == std::string::npos)
            end = s_.size();
        if (end > start)
            output.append(MString(s_.data() + start, static_cast<int>(end - start)));
        // After the last piece, end is size(), so start becomes size()+1 and the loop stops.
        start = end + 1;
    }
    return MS::kSuccess;
}

// Both indices are inclusive byte positions and are clamped to the text; for example
// "hello".substring(1, 3) gives "ell", and a start past the end gives an empty string.
MString MString::substring(int start, int end) const {
    int n = static_cast<int>(s_.size());
    if (start < 0)
        start = 0;
    if (end >= n)
        end = n - 1;
    if (start > end)
        return MString();
    return MString(s_.data() + start, end - start + 1);
}

int MString::index(char c) const {
    auto p = s_.find(c);
    // The result is a byte offset, or -1 when the character is absent.
    return p == std::string::npos ? -1 : static_cast<int>(p);
}
int MString::rindex(char c) const {
    auto p = s_.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}
#if MAYA_API_VERSION >= 201000
int MString::indexW(const MString& text) const {
    auto p = s_.find(text.s_);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}
int MString::rindexW(const MString& text) const {
    auto p = s_.rfind(text.s_);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// The W variants here work on the same byte positions as the plain ones.
MString MString::substringW(int start, int end) const {
    return substring(start, end);
}
int MString::indexW(char c) const {
    return index(c);
}
int MString::rindexW(char c) const {
    return rindex(c);
}
#endif

MString& MString::toLowerCase() {
    // Case is changed one byte at a time with the C library's tolower; toUpperCase does the same
    // with toupper.
    for (auto& c : s_)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}
MString& MString::toUpperCase() {
    for (auto& c : s_)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}
MString MString::expandEnvironmentVariablesAndTilde(MStatus* ReturnStatus) const {
    // The text is returned unchanged with kSuccess; no variables or tilde are expanded.
    if (ReturnStatus)
        *ReturnStatus = MS::kSuccess;
    return *this;
}

namespace {
// Whether the whole text (blanks around it aside) is read by the given strto* call.
template <typename F> bool readsWhole(const std::string& s, F parse) {
    // Leading blanks are skipped, and text that is empty or all blanks never counts as a number.
    const char* begin = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (!*begin)
        return false;
    char* end = nullptr;
    // errno is reset so that an ERANGE seen afterwards comes from this parse, and an out-of-range
    // value counts as not a number.
    errno = 0;
    parse(begin, &end);
    if (end == begin || errno == ERANGE)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Only blanks may follow the number: " 42 " passes, "42x" fails.
    return *end == '\0';
}
} // namespace

bool MString::isInt() const {
    return readsWhole(s_, [](const char* b, char** e) { return std::strtol(b, e, 10); });
}
bool MString::isUnsigned() const {
    // A negative int text such as "-3" is not unsigned.
    return isInt() && asInt() >= 0;
}
bool MString::isShort() const {
    // The range is that of a 16-bit short, so "40000" is an int but not a short.
    return isInt() && asInt() >= -32768 && asInt() <= 32767;
}
short MString::asShort() const {
    return static_cast<short>(asInt());
}
bool MString::isFloat() const {
    return isDouble();
}
float MString::asFloat() const {
    return static_cast<float>(asDouble());
}
bool MString::isDouble() const {
    return readsWhole(s_, [](const char* b, char** e) { return std::strtod(b, e); });
}
int MString::asInt() const {
    // strtol reads only the leading number, so "12abc" gives 12 and text with no number gives 0;
    // use isInt to check first.
    return static_cast<int>(std::strtol(s_.c_str(), nullptr, 10));
}
unsigned int MString::asUnsigned() const {
    const char* p = s_.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // Negative text gives 0 rather than a wrapped-around value.
    if (*p == '-')
        return 0;
    unsigned long v = std::strtoul(p, nullptr, 10);
    // Where unsigned long is wider than 32 bits, larger values are clamped to 0xffffffff.
    return v > 0xffffffffUL ? 0xffffffffu : static_cast<unsigned int>(v);
}
double MString::asDouble() const {
    // As with asInt, only the leading part is read: "1.5x" gives 1.5 and text with no number gives
    // 0.
    return std::strtod(s_.c_str(), nullptr);
}

MString MString::operator+(const MString& other) const {
    MString r(*this);
    r += other;
    return r;
}
MString MString::operator+(const char* other) const {
    MString r(*this);
    r += other;
    return r;
}
MString MString::operator+(double value) const {
    MString r(*this);
    r += value;
    return r;
}
MString operator+(const char* a, const MString& b) {
    // The left-hand char text is converted as a constructor would convert it before being joined.
    MString r(a);
    r += b;
    return r;
}
std::ostream& operator<<(std::ostream& out, const MString& s) {
    // The stored UTF-8 bytes are written directly, without the ANSI conversion that asChar does on
    // Windows.
    return out.write(s.s_.data(), static_cast<std::streamsize>(s.s_.size()));
}
