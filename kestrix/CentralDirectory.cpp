#include "CentralDirectory.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t endRecordSize = 22;
constexpr uint64_t longestComment = 0xffff;
constexpr uint64_t zip64LocatorSize = 20;
constexpr uint64_t zip64EndRecordSize = 56;
constexpr uint64_t centralHeaderSize = 46;

uint64_t little(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct Directory {
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The central directory named by the last end record whose directory lies before it, with
// the zip64 end record where the end record points to one.
bool findDirectory(const ArchiveReader& read, uint64_t archiveSize, Directory& dir) {
    if (archiveSize < endRecordSize)
        return false;
    uint64_t tailSize = std::min(archiveSize, endRecordSize + longestComment);
    uint64_t tailStart = archiveSize - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (!read(tailStart, tail.data(), tail.size()))
        return false;
    for (uint64_t i = tailSize - endRecordSize + 1; i-- > 0;) {
        const unsigned char* e = tail.data() + i;
        if (std::memcmp(e, "PK\5\6", 4) != 0)
            continue;
        uint64_t at = tailStart + i;
        dir.size = little(e + 12, 4);
        dir.offset = little(e + 16, 4);
        if (dir.offset == 0xffffffff || dir.size == 0xffffffff || little(e + 10, 2) == 0xffff) {
            if (at < zip64LocatorSize)
                continue;
            unsigned char locator[zip64LocatorSize];
            unsigned char end64[zip64EndRecordSize];
            if (!read(at - zip64LocatorSize, locator, sizeof locator) ||
                std::memcmp(locator, "PK\6\7", 4) != 0)
                continue;
            uint64_t end64At = little(locator + 8, 8);
            if (end64At > archiveSize - zip64EndRecordSize || !read(end64At, end64, sizeof end64) ||
                std::memcmp(end64, "PK\6\6", 4) != 0)
                continue;
            dir.size = little(end64 + 40, 8);
            dir.offset = little(end64 + 48, 8);
            at = end64At;
        }
        if (dir.offset <= at && dir.size <= at - dir.offset)
            return true;
    }
    return false;
}

} // namespace

std::vector<bool> entryNamesWithNul(const ArchiveReader& read, uint64_t archiveSize,
                                    uint64_t count) {
    std::vector<bool> withNul(static_cast<size_t>(count), false);
    Directory dir;
    if (count == 0 || !findDirectory(read, archiveSize, dir))
        return withNul;
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(static_cast<size_t>(dir.size));
    } catch (...) {
        return withNul;
    }
    if (!read(dir.offset, bytes.data(), bytes.size()))
        return withNul;
    uint64_t at = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (bytes.size() - at < centralHeaderSize || std::memcmp(&bytes[at], "PK\1\2", 4) != 0)
            break;
        const unsigned char* h = &bytes[at];
        uint64_t nameLength = little(h + 28, 2);
        uint64_t recordSize =
            centralHeaderSize + nameLength + little(h + 30, 2) + little(h + 32, 2);
        if (bytes.size() - at < recordSize)
            break;
        withNul[static_cast<size_t>(i)] =
            std::memchr(h + centralHeaderSize, 0, static_cast<size_t>(nameLength)) != nullptr;
        at += recordSize;
    }
    return withNul;
}
