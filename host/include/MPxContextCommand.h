// Base of a plug-in's context command. Running the command without -edit or -query makes a
// context (makeObj) that the host names and owns; -edit and -query on a context's name call
// doEditFlags and doQueryFlags on the command object that made that context.
#pragma once
#include <MArgParser.h>
#include <MDoubleArray.h>
#include <MIntArray.h>
#include <MPxContext.h>
#include <MStringArray.h>
#include <MSyntax.h>

class OPENMAYA_EXPORT MPxContextCommand {
  public:
    MPxContextCommand() = default;
    virtual ~MPxContextCommand();
    MPxContextCommand(const MPxContextCommand&) = delete;
    MPxContextCommand& operator=(const MPxContextCommand&) = delete;

    virtual MStatus doEditFlags();
    virtual MStatus doQueryFlags();
    virtual MPxContext* makeObj() = 0;
    virtual MStatus appendSyntax();

    // The syntax the flags are added to, and the arguments of the running edit or query.
    MSyntax& syntax() { return syntax_; }
    MArgParser& parser() { return parser_; }

    static void setResult(bool value);
    static void setResult(int value);
    static void setResult(double value);
    static void setResult(const MString& value);
    static void setResult(const MStringArray& value);

  private:
    friend class HostContextCommandAccess;
    MSyntax syntax_;
    MArgParser parser_;
};
