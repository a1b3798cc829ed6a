// An array of callback ids. Reading an element of a const array gives a copy.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <vector>

class OPENMAYA_EXPORT MCallbackIdArray {
  public:
    MCallbackIdArray();
    MCallbackIdArray(const MCallbackIdArray& other);
    MCallbackIdArray(const MCallbackId src[], unsigned int count);
    MCallbackIdArray(unsigned int initialSize, MCallbackId initialValue = 0);
    ~MCallbackIdArray();

    MCallbackId operator[](unsigned int index) const;
    MCallbackId& operator[](unsigned int index);
    MCallbackIdArray& operator=(const MCallbackIdArray& other);
    MStatus set(MCallbackId element, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    MStatus insert(MCallbackId element, unsigned int index);
    MStatus append(MCallbackId element);
    MStatus clear();

  private:
    std::vector<MCallbackId> items_;
};
