// Host text: an 8-bit byte string. Numbers joined to it take the host's number text; a char
// joined to it goes to the int overload and appends its code, as in the host.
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

    MStatus set(const char* charString);
    MStatus set(const char* charString, int charLength);
    MStatus set(double value);
    MStatus set(double value, int precision);
    const char* asChar() const;
    const char* asChar(int& charLength) const;
    const char* asUTF8() const;
    const char* asUTF8(int& utf8Length) const;
    unsigned int length() const;
    unsigned int numChars() const;
    void clear();

    MStatus split(char delimiter, MStringArray& output) const;
    // Characters from start to end, both included; an empty text when the range is empty.
    MString substring(int start, int end) const;
    MString substringW(int start, int end) const;
    MString toUpperCase() const;
    MString toLowerCase() const;
    int index(char c) const;
    int rindex(char c) const;
    int indexW(char c) const;
    int indexW(const MString& text) const;
    int rindexW(char c) const;
    int rindexW(const MString& text) const;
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

    OPENMAYA_EXPORT friend MString operator+(const MString&, const MString&);
    OPENMAYA_EXPORT friend MString operator+(const MString&, const char*);
    OPENMAYA_EXPORT friend MString operator+(const char*, const MString&);
    OPENMAYA_EXPORT friend MString operator+(const MString&, double);
    OPENMAYA_EXPORT friend MString operator+(const MString&, int);
    OPENMAYA_EXPORT friend MString operator+(const MString&, unsigned int);
    OPENMAYA_EXPORT friend bool operator==(const char*, const MString&);
    OPENMAYA_EXPORT friend bool operator!=(const char*, const MString&);
    OPENMAYA_EXPORT friend std::ostream& operator<<(std::ostream& os, const MString& s);

  private:
    std::string s_;
};
