// Base of a plug-in's context command. Running the command without -edit or -query makes a
// context (makeObj) that the host names and owns; -edit and -query on a context's name call
// doEditFlags and doQueryFlags on the command object that made that context. The syntax and the
// parser a context command is given are copies that share their state with the command's own.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class MArgParser;
class MPxContext;
class MString;
class MSyntax;

namespace hostsim {
struct ApiAccess;
struct ContextCommandState;
} // namespace hostsim

class OPENMAYA_EXPORT MPxContextCommand {
  public:
    MPxContextCommand();
    virtual ~MPxContextCommand();

    virtual MStatus doEditFlags();
    virtual MStatus doQueryFlags();
    virtual MPxContext* makeObj();
    virtual MStatus appendSyntax();

    MStatus setResult(bool result);
    MStatus setResult(int result);
    MStatus setResult(double result);
    MStatus setResult(const MString& result);

  protected:
    // The syntax the flags are added to, and the arguments of the running edit or query.
    MSyntax syntax(MStatus* ReturnStatus = NULL) const;
    MArgParser parser(MStatus* ReturnStatus = NULL) const;

  private:
    MPxContextCommand(const MPxContextCommand&);
    MPxContextCommand& operator=(const MPxContextCommand&);

    friend struct hostsim::ApiAccess;
    hostsim::ContextCommandState* state_;
};
