// A path to a DAG node from the world: "|cam1|cam1Shape".
#pragma once
#include <MObject.h>
#include <MString.h>

class OPENMAYA_EXPORT MDagPath {
  public:
    MDagPath() = default;
    static MStatus getAPathTo(const MObject& node, MDagPath& path);

    bool isValid(MStatus* status = nullptr) const;
    MString fullPathName(MStatus* status = nullptr) const;
    MString partialPathName(MStatus* status = nullptr) const;
    MObject node(MStatus* status = nullptr) const;
    MObject transform(MStatus* status = nullptr) const;
    unsigned int length(MStatus* status = nullptr) const;
    unsigned int childCount(MStatus* status = nullptr) const;
    MObject child(unsigned int index, MStatus* status = nullptr) const;
    MStatus push(const MObject& child);
    MStatus pop(unsigned int count = 1);
    MStatus extendToShape();
    bool hasFn(MFn::Type type, MStatus* ReturnStatus = NULL) const;
    MFn::Type apiType(MStatus* ReturnStatus = NULL) const;
    bool operator==(const MDagPath& other) const;

  private:
    friend struct hostsim::ApiAccess;
    explicit MDagPath(const MObject& node) : node_(node) {}
    MObject node_;
};
