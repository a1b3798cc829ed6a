// MObject::kNullObj is not const.
#include <MObject.h>
MObject& probe() {
    return MObject::kNullObj;
}
