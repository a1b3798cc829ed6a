// Curve-edited messages: the curves edited since the last delivery, handed to the callbacks as
// one array.
#include <MAnimMessage.h>
#include <MObjectArray.h>
#include <hostsim/anim/AnimCurve.h>
#include <hostsim/api/ApiAccess.h>
#include <hostsim/core/Host.h>

namespace hostsim {

void deliverCurveEdits() {
    std::vector<NodePtr> edited = takeCurveEdits();
    if (edited.empty())
        return;
    MObjectArray curves;
    for (const auto& n : edited)
        curves.append(hostsim::toMObject(n));
    Host::instance().callbacks().fire("anim:curveEdited", &curves);
}

} // namespace hostsim

MCallbackId MAnimMessage::addAnimCurveEditedCallback(void (*func)(MObjectArray&, void*),
                                                     void* clientData, MStatus* status) {
    if (!func) {
        if (status)
            *status = MS::kInvalidParameter;
        return 0;
    }
    hostsim::CallbackEntry entry;
    entry.topic = "anim:curveEdited";
    entry.function = reinterpret_cast<void*>(func);
    entry.clientData = clientData;
    entry.invoke = [func, clientData](void* args) {
        func(*static_cast<MObjectArray*>(args), clientData);
    };
    if (status)
        *status = MS::kSuccess;
    return hostsim::Host::instance().callbacks().add(std::move(entry));
}

void MAnimMessage::flushAnimKeyframeEditedCallbacks() {
    hostsim::deliverCurveEdits();
}
