// A mouse cursor: one of the host's own, or one made from a bitmap and its mask (rows of
// xbm bits, the least significant bit leftmost).
#pragma once
#include <MTypes.h>

namespace hostsim {
struct CursorShape;
}

class OPENMAYA_EXPORT MCursor {
  public:
    MCursor(short width, short height, short hotSpotX, short hotSpotY, unsigned char* bits,
            unsigned char* mask);
    MCursor(const MCursor& other);
    ~MCursor();
    MCursor& operator=(const MCursor& other);
    bool operator==(const MCursor& other) const;
    bool operator!=(const MCursor& other) const;

    static const MCursor defaultCursor;
    static const MCursor crossHairCursor;
    static const MCursor doubleCrossHairCursor;
    static const MCursor pencilCursor;
    static const MCursor handCursor;

  private:
    friend struct hostsim::ApiAccess;
    explicit MCursor(hostsim::CursorShape* shape) : shape_(shape) {}
    hostsim::CursorShape* shape_; // owned
};
