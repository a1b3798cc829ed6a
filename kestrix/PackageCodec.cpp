#include "PackageCodec.h"

#include "Aes.h"
#include "KestrixSettings.h"

#include <cstring>
#include <vector>

namespace ks = kestrix_settings;

// Positions are counted in 64 bits, so blocks of any length are handled whole.
void descramblePackage(unsigned char* block, uint64_t length) {
    unsigned char bit = static_cast<unsigned char>(length % 2);
    for (uint64_t j = 0; j < length; ++j) {
        if ((length + j) % ks::packagePeriod == 0)
            bit = static_cast<unsigned char>(1 - bit);
        block[j] ^= bit;
    }
}

void scrambleEntryBytes(unsigned char* bytes, uint64_t length) {
    unsigned char bit = static_cast<unsigned char>(length % 2);
    for (uint64_t j = 0; j < length; ++j) {
        if ((length + j) % ks::entryPeriod == 0)
            bit = static_cast<unsigned char>(1 - bit);
        bytes[j] ^= static_cast<unsigned char>(
            ks::entryScrambleTable[j % ks::entryScrambleTableLength] ^ bit);
    }
}

void decipherEntry(unsigned char* bytes, uint64_t length) {
    if (bytes == nullptr || length < minimumEntryLength)
        return;
    // One spare zero byte, so a 15-byte entry still fills the 16-byte block.
    std::vector<unsigned char> work(length + 1, 0);
    std::memcpy(work.data(), bytes, length);
    AesContext context;
    aesSetKey(&context, ks::packageEntryKey, 128);
    aesDecryptBlock(&context, work.data(), work.data());
    std::memcpy(bytes, work.data(), length);
    scrambleEntryBytes(bytes, length);
}
