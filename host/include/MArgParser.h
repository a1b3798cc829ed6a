// Parses an argument list against a syntax. A failed parse reports the host's own error on
// the script output and leaves the status failed.
#pragma once
#include <MArgList.h>
#include <MStringArray.h>
#include <MSyntax.h>
#include <map>
#include <string>
#include <vector>

class HOST_API MArgParser {
  public:
    MArgParser() = default;
    MArgParser(const MSyntax& syntax, const MArgList& args, MStatus* status = nullptr);
    virtual ~MArgParser() = default;

    bool isQuery(MStatus* status = nullptr) const;
    bool isEdit(MStatus* status = nullptr) const;
    bool isFlagSet(const char* flag, MStatus* status = nullptr) const;
    unsigned int numberOfFlagsUsed() const { return static_cast<unsigned int>(order_.size()); }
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
    const hostsim::Value* argument(const char* flag, unsigned int index, unsigned int use,
                                   MSyntax::MArgType* type) const;

    std::map<std::string, std::vector<std::vector<hostsim::Value>>> uses_; // by short name
    std::map<std::string, std::vector<MSyntax::MArgType>> types_;
    std::vector<std::string> order_;
    std::vector<hostsim::Value> objects_;
    bool query_ = false;
    bool edit_ = false;
    bool parsed_ = false;
};
