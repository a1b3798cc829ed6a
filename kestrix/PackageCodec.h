// The stored layers of the script package: the whole-file scramble, and the scramble and AES
// block of each script entry.
#pragma once
#include <cstdint>

// Undoes (and equally applies) the whole-file scramble, in place.
void descramblePackage(unsigned char* block, uint64_t length);
// The entry scramble, in place; its own inverse.
void scrambleEntryBytes(unsigned char* bytes, uint64_t length);
// Turns the stored bytes of one script entry back into the script, in place. Entries shorter
// than 15 bytes cannot hold the cipher block and are left unchanged; callers refuse them first.
void decipherEntry(unsigned char* bytes, uint64_t length);

// The shortest entry decipherEntry accepts.
inline constexpr uint64_t minimumEntryLength = 15;
