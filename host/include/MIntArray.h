// An array of ints. Reading an element of a const array gives a copy.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <iosfwd>
#include <vector>

class OPENMAYA_EXPORT MIntArray {
  public:
    MIntArray();
    MIntArray(const MIntArray& other);
    MIntArray(const int src[], unsigned int count);
    MIntArray(unsigned int initialSize, int initialValue = 0);
    ~MIntArray();

    int operator[](unsigned int index) const;
    int& operator[](unsigned int index);
    MIntArray& operator=(const MIntArray& other);
    MStatus set(int element, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    MStatus insert(int element, unsigned int index);
    MStatus append(int element);
    MStatus clear();

    OPENMAYA_EXPORT friend std::ostream& operator<<(std::ostream& os, const MIntArray& array);

  private:
    std::vector<int> items_;
};
