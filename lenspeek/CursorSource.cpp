// Reading monochrome cursor files: the icon directory names the image, its size and hot spot;
// the image is a 1-bit bitmap (bottom row first, most significant bit leftmost, rows padded to
// 4 bytes) of twice the cursor's height: the colour rows, then the transparency rows. The host
// wants xbm rows (top row first, least significant bit leftmost): the drawn pixels and the mask
// of the pixels shown.
#include "CursorSource.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The largest cursor read: cursor files hold 16 x 16 or 32 x 32 pixels.
constexpr int kMaxSide = 64;
// More than a file of such cursors holds: a longer file is not read to its end.
constexpr std::size_t kMaxFileSize = 64 * 1024;

struct Bitmap {
    short width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<unsigned char> bits, mask;
};

MString& cursorFolder() {
    static MString folder;
    return folder;
}

unsigned u16(const std::vector<unsigned char>& d, std::size_t at) {
    return d[at] | (d[at + 1] << 8);
}

std::uint32_t u32(const std::vector<unsigned char>& d, std::size_t at) {
    return static_cast<std::uint32_t>(u16(d, at)) |
           (static_cast<std::uint32_t>(u16(d, at + 2)) << 16);
}

bool bitAt(const std::vector<unsigned char>& d, std::size_t row, int x) {
    return (d[row + x / 8] >> (7 - x % 8)) & 1;
}

// Decodes the first image of a cursor file; false when the data is not a monochrome cursor.
bool decode(const std::vector<unsigned char>& d, Bitmap& out) {
    // Directory: reserved 0, type 2 (cursor), at least one entry of 16 bytes.
    if (d.size() < 22 || u16(d, 0) != 0 || u16(d, 2) != 2 || u16(d, 4) < 1)
        return false;
    int width = d[6] ? d[6] : 256;
    int height = d[7] ? d[7] : 256;
    std::uint32_t offset = u32(d, 18);
    if (width > kMaxSide || height > kMaxSide || offset > d.size() || d.size() - offset < 40)
        return false;
    // The image header: 40 bytes, 1 plane, 1 bit per pixel, height doubled for the mask.
    std::size_t info = offset;
    if (u32(d, info) != 40 || u32(d, info + 4) != static_cast<std::uint32_t>(width) ||
        u32(d, info + 8) != static_cast<std::uint32_t>(2 * height) || u16(d, info + 12) != 1 ||
        u16(d, info + 14) != 1)
        return false;
    std::size_t palette = info + 40;
    std::size_t stride = static_cast<std::size_t>((width + 31) / 32) * 4;
    std::size_t colours = palette + 8;
    std::size_t transparency = colours + stride * height;
    if (transparency + stride * height > d.size())
        return false;
    // A colour index draws a pixel when its palette entry is the darker of the two.
    auto brightness = [&](std::size_t at) { return d[at] + d[at + 1] + d[at + 2]; };
    bool darkIndex = brightness(palette + 4) < brightness(palette);

    out.width = static_cast<short>(width);
    out.height = static_cast<short>(height);
    out.hotX = static_cast<short>(u16(d, 10));
    out.hotY = static_cast<short>(u16(d, 12));
    std::size_t xbmStride = static_cast<std::size_t>((width + 7) / 8);
    out.bits.assign(xbmStride * height, 0);
    out.mask.assign(xbmStride * height, 0);
    for (int y = 0; y < height; ++y) {
        std::size_t from = static_cast<std::size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            bool transparent = bitAt(d, transparency + from, x);
            bool dark = bitAt(d, colours + from, x) == darkIndex;
            unsigned char bit = static_cast<unsigned char>(1u << (x % 8));
            std::size_t at = static_cast<std::size_t>(y) * xbmStride + x / 8;
            if (!transparent) {
                out.mask[at] |= bit;
                if (dark)
                    out.bits[at] |= bit;
            }
        }
    }
    return true;
}

} // namespace

void setCursorFolder(const MString& folder) {
    cursorFolder() = folder;
}

MCursor cursorFromFile(const MString& fileName) {
    // The host may keep the bitmaps it is given: they stay for as long as the plug-in is loaded.
    static std::map<std::string, Bitmap> bitmaps;
    std::string path = std::string(cursorFolder().asChar()) + "/" + fileName.asChar();
    auto found = bitmaps.find(path);
    if (found == bitmaps.end()) {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> data(kMaxFileSize);
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        data.resize(static_cast<std::size_t>(in.gcount()));
        Bitmap bitmap;
        if (!in.bad() && decode(data, bitmap))
            found = bitmaps.emplace(path, std::move(bitmap)).first;
    }
    if (found == bitmaps.end())
        return MCursor::defaultCursor;
    Bitmap& b = found->second;
    return MCursor(b.width, b.height, b.hotX, b.hotY, b.bits.data(), b.mask.data());
}
