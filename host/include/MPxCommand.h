// Base of the commands a plug-in registers. The host makes one object per command run with the
// creator, calls doIt, and deletes it. Results go to the host's result of the running command.
#pragma once
#include <MArgList.h>
#include <MDoubleArray.h>
#include <MIntArray.h>
#include <MStringArray.h>
#include <MSyntax.h>

class OPENMAYA_EXPORT MPxCommand {
  public:
    MPxCommand() = default;
    virtual ~MPxCommand();
    virtual MStatus doIt(const MArgList& args) = 0;
    virtual MStatus undoIt();
    virtual MStatus redoIt();
    virtual bool isUndoable() const;
    virtual bool hasSyntax() const;

    MSyntax syntax() const;

    static void setResult(bool value);
    static void setResult(int value);
    static void setResult(unsigned int value);
    static void setResult(double value);
    static void setResult(const MString& value);
    static void setResult(const char* value);
    static void setResult(const MStringArray& value);
    static void setResult(const MIntArray& value);
    static void setResult(const MDoubleArray& value);
    static void appendToResult(const MString& value);
    static void clearResult();
    static void displayInfo(const MString& text);
    static void displayWarning(const MString& text, bool showLineNumber = false);
    static void displayError(const MString& text, bool showLineNumber = false);

  private:
    friend class HostCommandAccess;
    MSyntax syntax_;
};

using MCreatorFunction = void* (*)();
using MCreateSyntaxFunction = MSyntax (*)();
