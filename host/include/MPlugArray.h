// An array of plugs.
#pragma once
#include <MPlug.h>
#include <MStatus.h>
#include <MTypes.h>
#include <vector>

class OPENMAYA_EXPORT MPlugArray {
  public:
    MPlugArray();
    MPlugArray(const MPlugArray& other);
    MPlugArray(const MPlug src[], unsigned int count);
    MPlugArray(unsigned int initialSize, const MPlug& initialValue);
    ~MPlugArray();

    const MPlug& operator[](unsigned int index) const;
    MPlug& operator[](unsigned int index);
    MPlugArray& operator=(const MPlugArray& other);
    MStatus set(const MPlug& element, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    MStatus insert(const MPlug& element, unsigned int index);
    MStatus append(const MPlug& element);
    MStatus clear();

  private:
    std::vector<MPlug> items_;
};
