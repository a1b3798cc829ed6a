// Parses a command's arguments against its syntax (see MArgParser).
#pragma once
#include <MArgParser.h>
#include <MStatus.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MArgDatabase : public MArgParser {
  public:
    MArgDatabase() = default;
    MArgDatabase(const MSyntax& syntax, const MArgList& argList, MStatus* ReturnStatus = NULL)
        : MArgParser(syntax, argList, ReturnStatus) {}
};
