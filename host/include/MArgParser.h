// Parses an argument list against a syntax. A failed parse reports the host's own error on
// the script output and leaves the status failed.
#pragma once
#include <MArgList.h>
#include <MStringArray.h>
#include <MSyntax.h>
#include <MTypes.h>
#include <memory>

class OPENMAYA_EXPORT MArgParser {
  public:
    MArgParser();
    MArgParser(const MSyntax& syntax, const MArgList& args, MStatus* status = nullptr);
    virtual ~MArgParser();

    bool isQuery(MStatus* status = nullptr) const;
    bool isEdit(MStatus* status = nullptr) const;
    bool isFlagSet(const char* flag, MStatus* status = nullptr) const;
    unsigned int numberOfFlagsUsed() const;
    unsigned int numberOfFlagUses(const char* flag) const;

    MStatus getFlagArgument(const char* flag, unsigned int index, bool& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, int& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, unsigned int& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, double& value) const;
    MStatus getFlagArgument(const char* flag, unsigned int index, MString& value) const;
    MStatus getFlagArgumentList(const char* flag, unsigned int use, MArgList& args) const;
    MStatus getObjects(MStringArray& objects) const;
    MString commandArgumentString(unsigned int index, MStatus* status = nullptr) const;

  private:
    friend struct hostsim::ApiAccess;
    std::shared_ptr<hostsim::ArgParserState> state_;
};
