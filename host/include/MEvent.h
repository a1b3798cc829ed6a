// One mouse event in a view, as the host delivers it to the active tool context.
#pragma once
#include <MStatus.h>

class OPENMAYA_EXPORT MEvent {
  public:
    enum MouseButtonType { kLeftMouse = 1 << 6, kMiddleMouse = 1 << 7, kRightMouse = 1 << 8 };
    enum ModifierType { shiftKey = 1 << 0, controlKey = 1 << 2 };

    MEvent() = default;
    // Made by the host for each delivered event.
    MEvent(short x, short y, MouseButtonType button, unsigned int modifiers)
        : x_(x), y_(y), button_(button), modifiers_(modifiers) {}

    MStatus getPosition(short& x, short& y) const {
        x = x_;
        y = y_;
        return MS::kSuccess;
    }
    MouseButtonType mouseButton(MStatus* status = nullptr) const {
        if (status)
            *status = MS::kSuccess;
        return button_;
    }
    bool isModifierShift(MStatus* status = nullptr) const { return has(shiftKey, status); }
    bool isModifierControl(MStatus* status = nullptr) const { return has(controlKey, status); }
    bool isModifierNone(MStatus* status = nullptr) const {
        if (status)
            *status = MS::kSuccess;
        return modifiers_ == 0;
    }

  private:
    bool has(unsigned int key, MStatus* status) const {
        if (status)
            *status = MS::kSuccess;
        return (modifiers_ & key) != 0;
    }
    short x_ = 0, y_ = 0;
    MouseButtonType button_ = kLeftMouse;
    unsigned int modifiers_ = 0;
};
