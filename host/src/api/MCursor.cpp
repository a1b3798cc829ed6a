// Cursors: the host's own, named, and bitmap cursors made by plug-ins.
#include <MCursor.h>
#include <hostsim/api/ApiAccess.h>

using hostsim::ApiAccess;
using hostsim::CursorShape;

const MCursor MCursor::defaultCursor = ApiAccess::hostCursor("defaultCursor");
const MCursor MCursor::crossHairCursor = ApiAccess::hostCursor("crossHairCursor");
const MCursor MCursor::doubleCrossHairCursor = ApiAccess::hostCursor("doubleCrossHairCursor");
const MCursor MCursor::pencilCursor = ApiAccess::hostCursor("pencilCursor");
const MCursor MCursor::handCursor = ApiAccess::hostCursor("handCursor");

MCursor::MCursor(short width, short height, short hotSpotX, short hotSpotY, unsigned char* bits,
                 unsigned char* mask)
    : shape_(new CursorShape) {
    // Bitmaps the host cannot read leave an empty cursor rather than reading past them.
    if (width <= 0 || height <= 0 || !bits || !mask)
        return;
    shape_->width = width;
    shape_->height = height;
    shape_->hotX = hotSpotX;
    shape_->hotY = hotSpotY;
    std::size_t bytes =
        static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height);
    shape_->bits.assign(bits, bits + bytes);
    shape_->mask.assign(mask, mask + bytes);
}

MCursor::MCursor(const MCursor& other) : shape_(new CursorShape(*other.shape_)) {}

MCursor::~MCursor() {
    delete shape_;
}

MCursor& MCursor::operator=(const MCursor& other) {
    if (this != &other)
        *shape_ = *other.shape_;
    return *this;
}

bool MCursor::operator==(const MCursor& other) const {
    return *shape_ == *other.shape_;
}

bool MCursor::operator!=(const MCursor& other) const {
    return !(*this == other);
}
