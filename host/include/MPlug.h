// A plug: one attribute (with array indices) of one node.
#pragma once
#include <MAngle.h>
#include <MDGContext.h>
#include <MObject.h>
#include <MString.h>

class MPlugArray;
class MIntArray;

class OPENMAYA_EXPORT MPlug {
  public:
    MPlug() = default;
    MPlug(const MObject& node, const std::string& path);

    bool isNull(MStatus* status = nullptr) const;
    MObject node(MStatus* status = nullptr) const;
    // "node.attr" with short attribute names, e.g. "pCube1.tx", "parentConstraint1.tg[0].tw".
    MString name(MStatus* status = nullptr) const;
    // Without the full attribute path, parents that carry no index are left out ("translateX",
    // but "target[0].targetWeight").
    MString partialName(bool includeNodeName = false, bool includeNonMandatoryIndices = false,
                        bool includeInstancedIndices = false, bool useAlias = false,
                        bool useFullAttributePath = false, bool useLongNames = false,
                        MStatus* status = nullptr) const;
    bool isArray(MStatus* status = nullptr) const;
    bool isElement(MStatus* status = nullptr) const;
    bool isCompound(MStatus* status = nullptr) const;
    unsigned int logicalIndex(MStatus* status = nullptr) const;
    unsigned int numChildren(MStatus* status = nullptr) const;
    MPlug child(unsigned int index, MStatus* status = nullptr) const;
    MPlug parent(MStatus* status = nullptr) const;
    MPlug elementByLogicalIndex(unsigned int index, MStatus* status = nullptr) const;
    unsigned int getExistingArrayAttributeIndices(MIntArray& indices,
                                                  MStatus* status = nullptr) const;
    bool connectedTo(MPlugArray& plugs, bool asDestination, bool asSource,
                     MStatus* status = nullptr) const;
    bool isConnected(MStatus* status = nullptr) const;

    MStatus getValue(double& value) const;
    MStatus getValue(int& value) const;
    MStatus getValue(bool& value) const;
    MStatus getValue(MString& value) const;
    MStatus getValue(double& value, MDGContext& context) const;
    MStatus getValue(MAngle& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(int& value, MDGContext& context) const;
    MStatus getValue(bool& value, MDGContext& context) const;
    // An angle plug's value (kept in radians).
#if MAYA_API_VERSION >= 201200
    MAngle asMAngle(MStatus* ReturnStatus = NULL) const;
#endif
    double asDouble(MStatus* status = nullptr) const;
    int asInt(MStatus* status = nullptr) const;
    bool asBool(MStatus* status = nullptr) const;
    MString asString(MStatus* status = nullptr) const;
    MStatus setValue(double value);
    MStatus setValue(int value);
    MStatus setValue(bool value);
    MStatus setValue(const MString& value);
    MStatus setDouble(double value) {
        return setValue(value);
    }
    MStatus setInt(int value) {
        return setValue(value);
    }

    bool operator==(const MPlug& other) const {
        return node_ == other.node_ && path_ == other.path_;
    }
    bool operator!=(const MPlug& other) const {
        return !(*this == other);
    }
    // The long-name path inside the node ("target[0].targetWeight").
    const std::string& path() const {
        return path_;
    }

  private:
    MObject node_;
    std::string path_;
};
