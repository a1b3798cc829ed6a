// A plug: one attribute (with array indices) of one node.
#pragma once
#include <MAngle.h>
#include <MDGContext.h>
#include <MObject.h>
#include <MString.h>
#include <string>

class MPlugArray;
class MIntArray;

class OPENMAYA_EXPORT MPlug {
  public:
    MPlug() = default;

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
    // Not const on the host (old headers and the 2016 reference alike).
    unsigned int getExistingArrayAttributeIndices(MIntArray& indices, MStatus* status = nullptr);
    bool connectedTo(MPlugArray& plugs, bool asDestination, bool asSource,
                     MStatus* status = nullptr) const;
    bool isConnected(MStatus* status = nullptr) const;

    // The value in the given context; the host knows only the normal one.
    MStatus getValue(double& value, MDGContext& ctx = MDGContext::fsNormal) const;
    MStatus getValue(int& value, MDGContext& ctx = MDGContext::fsNormal) const;
    MStatus getValue(bool& value, MDGContext& ctx = MDGContext::fsNormal) const;
    // An angle plug's value (kept in radians).
    MStatus getValue(MAngle& value, MDGContext& ctx = MDGContext::fsNormal) const;
    MStatus getValue(MString& value, MDGContext& ctx = MDGContext::fsNormal) const;
#if MAYA_API_VERSION >= 201200
    MAngle asMAngle(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = NULL) const;
#endif
    double asDouble(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = NULL) const;
    int asInt(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = NULL) const;
    bool asBool(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = NULL) const;
    MString asString(MDGContext& ctx = MDGContext::fsNormal, MStatus* ReturnStatus = NULL) const;
    MStatus setValue(double value);
    MStatus setValue(int value);
    MStatus setValue(bool value);

    bool operator==(const MPlug& other) const;
    bool operator!=(const MPlug& other) const;

  private:
    friend struct hostsim::ApiAccess;
    // The plug of an attribute path of the node, with long attribute names
    // ("target[0].targetWeight").
    MPlug(const MObject& node, const std::string& path);
    MObject node_;
    std::string path_;
};
