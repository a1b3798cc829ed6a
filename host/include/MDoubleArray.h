// An array of doubles. Reading an element of a const array gives a copy.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <iosfwd>
#include <vector>

class OPENMAYA_EXPORT MDoubleArray {
  public:
    MDoubleArray();
    MDoubleArray(const MDoubleArray& other);
    MDoubleArray(const double src[], unsigned int count);
    MDoubleArray(unsigned int initialSize, double initialValue = 0);
    ~MDoubleArray();

    double operator[](unsigned int index) const;
    double& operator[](unsigned int index);
    MDoubleArray& operator=(const MDoubleArray& other);
    MStatus set(double element, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    MStatus insert(double element, unsigned int index);
    MStatus append(double element);
    MStatus clear();

    OPENMAYA_EXPORT friend std::ostream& operator<<(std::ostream& os, const MDoubleArray& array);

  private:
    std::vector<double> items_;
};
