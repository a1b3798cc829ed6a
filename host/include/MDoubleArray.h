#pragma once
#include <MArrays.h>

class MDoubleArray : public MArrayBase<double> {
  public:
    using MArrayBase::MArrayBase;
};
