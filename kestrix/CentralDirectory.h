// Entry names as the archive's central directory stores them. libzip hands out names with
// every NUL byte turned into a blank, where other readers end the name at the NUL; the stored
// names tell such entries apart.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Reads count bytes at the archive position into the buffer; false when it can't.
using ArchiveReader = std::function<bool(uint64_t at, void* buffer, size_t count)>;

// For each of the first `count` entries, in central directory order (libzip's index order):
// whether its stored name holds a NUL byte. Entries the directory does not show as expected
// count as without one.
std::vector<bool> entryNamesWithNul(const ArchiveReader& read, uint64_t archiveSize,
                                    uint64_t count);
