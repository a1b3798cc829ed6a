// Base of the commands a plug-in registers. The host makes one object per command run with the
// creator, calls doIt, and deletes it. Results go to the host's result of the running command.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class MArgList;
class MDoubleArray;
class MIntArray;
class MString;
class MStringArray;
class MSyntax;

namespace hostsim {
struct ApiAccess;
} // namespace hostsim

class OPENMAYA_EXPORT MPxCommand {
  public:
    MPxCommand();
    virtual ~MPxCommand();
    virtual MStatus doIt(const MArgList& args);
    virtual MStatus undoIt();
    virtual MStatus redoIt();
    virtual bool isUndoable() const;
    virtual bool hasSyntax() const;

    // The syntax the command was registered with.
    MSyntax syntax() const;

    static void setResult(bool val);
    static void setResult(int val);
    static void setResult(double val);
    static void setResult(const char* val);
    static void setResult(const MString& val);
    static void setResult(const MIntArray& val);
    static void setResult(const MDoubleArray& val);
    static void setResult(const MStringArray& val);
    static void appendToResult(const MString& val);
    static void clearResult();
    static void displayInfo(const MString& theInfo);
    static void displayWarning(const MString& theWarning, bool showLineNumber = false);
    static void displayError(const MString& theError, bool showLineNumber = false);

  private:
    MPxCommand(const MPxCommand&);
    MPxCommand& operator=(const MPxCommand&);

    friend struct hostsim::ApiAccess;
    MSyntax* syntax_;
};
