// The stored layers of the script package: the whole-file scramble, and the scramble and AES
// block of each script entry.
#pragma once
#include <cstdint>

// Undoes (and equally applies) the whole-file scramble, in place.
void descramblePackage(unsigned char* block, uint64_t length);
// The same for the count bytes at offset of a block of the given length, so a block can be
// descrambled piece by piece as it is read; every byte still changes exactly once.
void descramblePackagePart(unsigned char* bytes, uint64_t offset, uint64_t count, uint64_t length);
// The toggle-bit scramble of a period (the package scramble is that of the package period):
// bytes [offset, offset + count) of a block of the given length, in place, a word at a time.
void toggleScramblePart(unsigned char* bytes, uint64_t offset, uint64_t count, uint64_t length,
                        uint64_t period);
// The entry scramble, in place; its own inverse.
void scrambleEntryBytes(unsigned char* bytes, uint64_t length);
// Turns the stored bytes of one script entry back into the script, in place. Entries shorter
// than 15 bytes cannot hold the cipher block and are left unchanged; callers refuse them first.
void decipherEntry(unsigned char* bytes, uint64_t length);

// The shortest entry decipherEntry accepts.
inline constexpr uint64_t minimumEntryLength = 15;
