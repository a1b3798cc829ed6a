// Function set over any node: name, type and plugs.
#pragma once
#include <MFnBase.h>
#include <MPlug.h>
#include <MString.h>

class MPlugArray;

class OPENMAYA_EXPORT MFnDependencyNode : public MFnBase {
  public:
    MFnDependencyNode() = default;
    explicit MFnDependencyNode(const MObject& node, MStatus* status = nullptr);
    MStatus setObject(const MObject& node);

    MString name(MStatus* status = nullptr) const;
    MString setName(const MString& name, bool createNamespace = false, MStatus* status = nullptr);
    MString typeName(MStatus* status = nullptr) const;
    MPlug findPlug(const MString& attrName, bool wantNetworkedPlug,
                   MStatus* ReturnStatus = NULL) const;
    MPlug findPlug(const MString& attrName, MStatus* ReturnStatus = NULL) const;
    bool hasAttribute(const MString& attribute, MStatus* status = nullptr) const;
    // The plugs of the node that have connections, each once (an "output" plug first).
    MStatus getConnections(MPlugArray& array) const;
};
