/*
 * Each query forwards to the wrapped host object; a null MObject has type kInvalid and no function
 * set.
 */
#include <MObject.h>
#include <hostsim/base/HostObject.h>

MObject MObject::kNullObj;

MFn::Type MObject::apiType() const {
    return obj_ ? obj_->type() : MFn::kInvalid;
}
const char* MObject::apiTypeStr() const {
    return hostsim::typeName(apiType());
}
bool MObject::hasFn(MFn::Type type) const {
    return obj_ && obj_->isA(type);
}
