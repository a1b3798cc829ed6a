// An array of host texts. Reading an element of a const array gives a copy.
#pragma once
#include <MStatus.h>
#include <MString.h>
#include <MTypes.h>
#include <iosfwd>
#include <vector>

class OPENMAYA_EXPORT MStringArray {
  public:
    MStringArray();
    MStringArray(const MStringArray& other);
    MStringArray(const MString strings[], unsigned int count);
    MStringArray(const char* strings[], unsigned int count);
    MStringArray(unsigned int initialSize, const MString& initialValue);
    ~MStringArray();

    MString operator[](unsigned int index) const;
    MString& operator[](unsigned int index);
    MStringArray& operator=(const MStringArray& other);
    MStatus set(const MString& element, unsigned int index);
    MStatus set(char* element, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    MStatus insert(const MString& element, unsigned int index);
    MStatus append(const MString& element);
    MStatus clear();

    OPENMAYA_EXPORT friend std::ostream& operator<<(std::ostream& os, const MStringArray& array);

  private:
    std::vector<MString> items_;
};
