// One event in a view, as the host delivers it to the active tool context: where the pointer
// was, which mouse button and which modifier keys.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

class OPENMAYA_EXPORT MEvent {
  public:
    enum ModifierType { shiftKey = 1 << 0, controlKey = 1 << 2 };
    enum MouseButtonType { kLeftMouse = 1 << 6, kMiddleMouse = kLeftMouse << 1 };

    MEvent();
    virtual ~MEvent();

    MStatus getPosition(short& x_pos, short& y_pos) const;
    MStatus setPosition(short x_pos, short y_pos);
    MouseButtonType mouseButton(MStatus* ReturnStatus = nullptr) const;
    bool isModifierNone(MStatus* ReturnStatus = nullptr) const;
    bool isModifierShift(MStatus* ReturnStatus = nullptr) const;
    bool isModifierControl(MStatus* ReturnStatus = nullptr) const;
    ModifierType modifiers(MStatus* ReturnStatus = nullptr) const;
    MStatus setModifiers(const ModifierType& modType);

    static const char* className();

  private:
    friend struct hostsim::ApiAccess;
    short x_ = 0, y_ = 0;
    MouseButtonType button_ = kLeftMouse;
    unsigned int modifiers_ = 0;
};
