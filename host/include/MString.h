// Host text: an 8-bit byte string. Numbers joined to it take the host's number text.
#pragma once
#include <MStatus.h>
#include <iosfwd>
#include <string>

class MStringArray;

class HOST_API MString {
  public:
    MString() = default;
    MString(const char* text) : s_(text ? text : "") {}
    MString(const char* text, int length) : s_(text ? std::string(text, length) : std::string()) {}
    MString(const std::string& text) : s_(text) {}

    const char* asChar() const { return s_.c_str(); }
    const char* asUTF8() const { return s_.c_str(); }
    const char* asChar(int& length) const;
    const std::string& str() const { return s_; }
    unsigned int length() const { return static_cast<unsigned int>(s_.size()); }
    unsigned int numChars() const { return length(); }

    MString& set(const char* text);
    MString& set(const char* text, int length);
    MString& set(double value);
    MString& set(double value, int precision);

    MString& operator=(const char* text) { return set(text); }
    MString& operator+=(const MString& other);
    MString& operator+=(const char* text);
    MString& operator+=(char c);
    MString& operator+=(double value);
    MString& operator+=(int value);
    MString& operator+=(unsigned int value);
    MString& operator+=(long value);
    MString& operator+=(unsigned long value);
    MString& operator+=(long long value);
    MString& operator+=(unsigned long long value);

    bool operator==(const MString& other) const { return s_ == other.s_; }
    bool operator!=(const MString& other) const { return s_ != other.s_; }
    bool operator==(const char* other) const { return s_ == (other ? other : ""); }
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator<(const MString& other) const { return s_ < other.s_; }

    // Splits at every occurrence of the delimiter; empty parts are dropped.
    MStatus split(char delimiter, MStringArray& output) const;
    // Characters from start to end, both included; an empty text when the range is empty.
    MString substring(int start, int end) const;
    MString substringW(int start, int end) const { return substring(start, end); }
    int index(char c) const;
    int rindex(char c) const;
    int indexW(char c) const { return index(c); }
    int indexW(const MString& text) const;
    int rindexW(char c) const { return rindex(c); }
    int rindexW(const MString& text) const;
    MString toLowerCase() const;
    MString toUpperCase() const;
    MString expandEnvironmentVariablesAndTilde() const { return *this; }

    bool isInt() const;
    bool isUnsigned() const;
    bool isDouble() const;
    int asInt() const;
    unsigned int asUnsigned() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    short asShort() const { return static_cast<short>(asInt()); }

  private:
    std::string s_;
};

HOST_API MString operator+(const MString& a, const MString& b);
HOST_API MString operator+(const MString& a, const char* b);
HOST_API MString operator+(const char* a, const MString& b);
HOST_API MString operator+(const MString& a, double b);
HOST_API MString operator+(const MString& a, int b);
HOST_API MString operator+(const MString& a, unsigned int b);
HOST_API std::ostream& operator<<(std::ostream& out, const MString& s);

// The host's text of a number: the shortest decimal text that reads back as the same double.
HOST_API std::string hostNumberText(double value);
