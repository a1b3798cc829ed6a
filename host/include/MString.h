// Host text: an 8-bit byte string. Numbers joined to it take the host's number text; a char
// joined with += goes to the int overload and appends its code, as in the host.
//
// Joining with + is a member taking an MString, a C string or a double, plus the free
// (const char*, const MString&) form; there is no int or unsigned form, so an integer joined
// with + goes through the double overload, as on the host (old headers, 2016 reference).
// toUpperCase and toLowerCase change the text in place and return it (old headers and the 2016
// reference alike).
//
// The character-counted members (indexW, rindexW, substringW, numChars) and asUTF8 belong to
// the host's localised strings: the old real headers and the 2009 reference lack them, the 2011
// reference has them. The reference for 2010 was not found: 2010 keeps them, as before.
//
// On Windows, as in the host there, the 8-bit text of the char members (the constructors, set,
// asChar and the other const char* forms) is in the system's ANSI code page, while asUTF8 gives
// UTF-8; the text itself keeps every character.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <iosfwd>
#include <string>

class MStringArray;

class OPENMAYA_EXPORT MString {
  public:
    MString();
    MString(const char* charString);
    MString(const char* charString, int charLength);
    MString(const MString& other);
    ~MString();

    MString& operator+=(const MString& other);
    MString& operator+=(const char* other);
    MString& operator+=(double other);
    MString& operator+=(int other);
    MString& operator+=(unsigned int other);
    MString& operator+=(float other);
    MString& operator=(const MString& other);
    MString& operator=(const char* other);
    MString& operator=(double value);
    bool operator==(const MString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const MString& other) const;
    bool operator!=(const char* other) const;
    MString operator+(const MString& other) const;
    MString operator+(const char* other) const;
    MString operator+(double value) const;

    MStatus set(const char* charString);
    MStatus set(const char* charString, int charLength);
    MStatus set(double value);
    MStatus set(double value, int precision);
    const char* asChar() const;
    const char* asChar(int& charLength) const;
#if MAYA_API_VERSION >= 201000
    const char* asUTF8() const;
    const char* asUTF8(int& utf8Length) const;
#endif
    unsigned int length() const;
#if MAYA_API_VERSION >= 201000
    unsigned int numChars() const;
#endif
    void clear();

    MStatus split(char delimiter, MStringArray& output) const;
    // Characters from start to end, both included; an empty text when the range is empty.
    MString substring(int start, int end) const;
#if MAYA_API_VERSION >= 201000
    MString substringW(int start, int end) const;
#endif
    MString& toUpperCase();
    MString& toLowerCase();
    int index(char c) const;
    int rindex(char c) const;
#if MAYA_API_VERSION >= 201000
    int indexW(char c) const;
    int indexW(const MString& text) const;
    int rindexW(char c) const;
    int rindexW(const MString& text) const;
#endif
    MString expandEnvironmentVariablesAndTilde(MStatus* ReturnStatus = NULL) const;

    bool isShort() const;
    short asShort() const;
    bool isInt() const;
    int asInt() const;
    bool isUnsigned() const;
    unsigned int asUnsigned() const;
    bool isFloat() const;
    float asFloat() const;
    bool isDouble() const;
    double asDouble() const;

    OPENMAYA_EXPORT friend MString operator+(const char*, const MString&);
    OPENMAYA_EXPORT friend bool operator==(const char*, const MString&);
    OPENMAYA_EXPORT friend bool operator!=(const char*, const MString&);
    OPENMAYA_EXPORT friend std::ostream& operator<<(std::ostream& os, const MString& s);

  private:
    friend struct hostsim::TextAccess;
    std::string s_; // UTF-8
#if defined(_WIN32)
    mutable std::string ansi_; // asChar's text, when it differs
#endif
};
