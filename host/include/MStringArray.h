#pragma once
#include <MArrays.h>
#include <MString.h>

class MStringArray : public MArrayBase<MString> {
  public:
    using MArrayBase::MArrayBase;
};
