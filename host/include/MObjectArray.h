#pragma once
#include <MArrays.h>
#include <MObject.h>

class MObjectArray : public MArrayBase<MObject> {
  public:
    using MArrayBase::MArrayBase;
};
