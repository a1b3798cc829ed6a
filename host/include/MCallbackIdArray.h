#pragma once
#include <MArrays.h>
#include <MTypes.h>

class MCallbackIdArray : public MArrayBase<MCallbackId> {
  public:
    using MArrayBase::MArrayBase;
};
