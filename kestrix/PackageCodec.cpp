#include "PackageCodec.h"

#include "Aes.h"
#include "KestrixSettings.h"

#include <cstring>
#include <vector>

namespace ks = kestrix_settings;

namespace {

// XORs every byte with the toggle bit (and the table when given). The bit starts as the length's
// parity and flips before every position j where length + j is a multiple of the period.
// Positions are counted in 64 bits, so blocks of any length are handled whole.
void scramble(unsigned char* bytes, uint64_t length, uint64_t period, const unsigned char* table,
              uint64_t tableLength) {
    unsigned char bit = static_cast<unsigned char>(length % 2);
    uint64_t nextFlip = (period - length % period) % period;
    uint64_t t = 0;
    for (uint64_t j = 0; j < length; ++j) {
        if (j == nextFlip) {
            bit ^= 1;
            nextFlip += period;
        }
        unsigned char mask = bit;
        if (table) {
            mask ^= table[t];
            if (++t == tableLength)
                t = 0;
        }
        bytes[j] ^= mask;
    }
}

} // namespace

void descramblePackage(unsigned char* block, uint64_t length) {
    scramble(block, length, ks::packagePeriod, nullptr, 0);
}

void scrambleEntryBytes(unsigned char* bytes, uint64_t length) {
    scramble(bytes, length, ks::entryPeriod, ks::entryScrambleTable, ks::entryScrambleTableLength);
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
