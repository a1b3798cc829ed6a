// An array of DAG paths.
#pragma once
#include <MDagPath.h>
#include <MStatus.h>
#include <MTypes.h>
#include <vector>

class OPENMAYA_EXPORT MDagPathArray {
  public:
    MDagPathArray();
    MDagPathArray(const MDagPathArray& other);
    MDagPathArray(const MDagPath src[], unsigned int count);
    MDagPathArray(unsigned int initialSize, const MDagPath& initialValue);
    ~MDagPathArray();

    const MDagPath& operator[](unsigned int index) const;
    MDagPath& operator[](unsigned int index);
    MDagPathArray& operator=(const MDagPathArray& other);
    MStatus set(const MDagPath& element, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    MStatus insert(const MDagPath& element, unsigned int index);
    MStatus append(const MDagPath& element);
    MStatus clear();

  private:
    std::vector<MDagPath> items_;
};
