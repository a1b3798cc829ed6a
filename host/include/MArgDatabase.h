#pragma once
#include <MArgParser.h>

class OPENMAYA_EXPORT MArgDatabase : public MArgParser {
  public:
    MArgDatabase() = default;
    MArgDatabase(const MSyntax& syntax, const MArgList& args, MStatus* status = nullptr)
        : MArgParser(syntax, args, status) {}
};
