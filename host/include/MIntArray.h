#pragma once
#include <MArrays.h>

class MIntArray : public MArrayBase<int> {
  public:
    using MArrayBase::MArrayBase;
};
