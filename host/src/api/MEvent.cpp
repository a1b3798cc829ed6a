// Mouse events as the host delivers them to tool contexts.
#include <MEvent.h>

namespace {
bool succeed(MStatus* status) {
    if (status)
        *status = MS::kSuccess;
    return true;
}
} // namespace

MEvent::MEvent() = default;
MEvent::~MEvent() = default;

const char* MEvent::className() {
    return "MEvent";
}

MStatus MEvent::getPosition(short& x, short& y) const {
    x = x_;
    y = y_;
    return MS::kSuccess;
}

MStatus MEvent::setPosition(short x, short y) {
    x_ = x;
    y_ = y;
    return MS::kSuccess;
}

MEvent::MouseButtonType MEvent::mouseButton(MStatus* status) const {
    succeed(status);
    return button_;
}

bool MEvent::isModifierNone(MStatus* status) const {
    return succeed(status) && modifiers_ == 0;
}

bool MEvent::isModifierShift(MStatus* status) const {
    return succeed(status) && (modifiers_ & shiftKey) != 0;
}

bool MEvent::isModifierControl(MStatus* status) const {
    return succeed(status) && (modifiers_ & controlKey) != 0;
}

MEvent::ModifierType MEvent::modifiers(MStatus* status) const {
    succeed(status);
    return static_cast<ModifierType>(modifiers_);
}

MStatus MEvent::setModifiers(const ModifierType& modType) {
    modifiers_ = static_cast<unsigned int>(modType);
    return MS::kSuccess;
}
