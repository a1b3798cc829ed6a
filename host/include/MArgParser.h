// Parses an argument list against a syntax. A failed parse reports the host's own error on
// the script output and leaves the status failed.
#pragma once
#include <MStatus.h>
#include <MTypes.h>
#include <memory>

class MArgList;
class MString;
class MStringArray;
class MSyntax;

namespace hostsim {
struct ApiAccess;
struct ArgParserState;
} // namespace hostsim

class OPENMAYA_EXPORT MArgParser {
  public:
    MArgParser();
    MArgParser(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus = NULL);
    virtual ~MArgParser();

    bool isQuery(MStatus* ReturnStatus = NULL) const;
    bool isEdit(MStatus* ReturnStatus = NULL) const;
    bool isFlagSet(const char* flag, MStatus* ReturnStatus = NULL) const;
    unsigned int numberOfFlagsUsed() const;
    unsigned int numberOfFlagUses(const char* flag) const;

    MStatus getFlagArgument(const char* flag, unsigned int index, bool& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, int& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, unsigned int& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, double& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MString& value) const;
    MStatus getFlagArgumentList(const char* flag, unsigned int use, MArgList& args) const;
    MStatus getObjects(MStringArray& objects) const;
    MString commandArgumentString(unsigned int index, MStatus* ReturnStatus = NULL) const;

  private:
    friend struct hostsim::ApiAccess;
    std::shared_ptr<hostsim::ArgParserState> state_;
};
