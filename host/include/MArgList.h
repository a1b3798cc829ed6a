// The arguments of one command run, in order, as the interpreter produced them.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <memory>

class MString;

namespace hostsim {
struct ApiAccess;
struct ArgItems;
} // namespace hostsim

class OPENMAYA_EXPORT MArgList {
  public:
    MArgList();
    MArgList(const MArgList& other);
    ~MArgList();
    MArgList& operator=(const MArgList& other);

    unsigned int length(MStatus* ReturnStatus = NULL) const;
    bool asBool(unsigned int index, MStatus* ReturnStatus = NULL) const;
    int asInt(unsigned int index, MStatus* ReturnStatus = NULL) const;
    double asDouble(unsigned int index, MStatus* ReturnStatus = NULL) const;
    MString asString(unsigned int index, MStatus* ReturnStatus = NULL) const;

  private:
    friend struct hostsim::ApiAccess;
    std::unique_ptr<hostsim::ArgItems> items_;
};
