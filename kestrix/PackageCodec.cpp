#include "PackageCodec.h"

#include "Aes.h"
#include "KestrixSettings.h"

#include <cstring>
#include <numeric>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <vector>

namespace ks = kestrix_settings;

namespace {

// XORs every byte with the toggle bit and the table, byte by byte. The bit starts as the
// length's parity and flips before every position j where length + j is a multiple of the
// period. Positions are counted in 64 bits, so blocks of any length are handled whole.
void scrambleWithTable(unsigned char* bytes, uint64_t length, uint64_t period,
                       const unsigned char* table, uint64_t tableLength) {
    unsigned char bit = static_cast<unsigned char>(length % 2);
    uint64_t nextFlip = (period - length % period) % period;
    uint64_t t = 0;
    for (uint64_t j = 0; j < length; ++j) {
        if (j == nextFlip) {
            bit ^= 1;
            nextFlip += period;
        }
        bytes[j] ^= static_cast<unsigned char>(bit ^ table[t]);
        if (++t == tableLength)
            t = 0;
    }
}

constexpr uint64_t wordOnes = 0x0101010101010101ull;

inline uint64_t loadWord(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline void storeWord(unsigned char* p, uint64_t w) {
    std::memcpy(p, &w, sizeof w);
}

// XORs n bytes with the mask: 16-byte blocks where the processor has them, machine words
// elsewhere, and single bytes at the end.
inline void xorWordsPortable(unsigned char* bytes, const unsigned char* mask, uint64_t n) {
    uint64_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    for (; i + 64 <= n; i += 64) {
        auto* p = reinterpret_cast<__m128i*>(bytes + i);
        const auto* q = reinterpret_cast<const __m128i*>(mask + i);
        _mm_storeu_si128(p, _mm_xor_si128(_mm_loadu_si128(p), _mm_loadu_si128(q)));
        _mm_storeu_si128(p + 1, _mm_xor_si128(_mm_loadu_si128(p + 1), _mm_loadu_si128(q + 1)));
        _mm_storeu_si128(p + 2, _mm_xor_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(q + 2)));
        _mm_storeu_si128(p + 3, _mm_xor_si128(_mm_loadu_si128(p + 3), _mm_loadu_si128(q + 3)));
    }
#endif
    for (; i + 8 <= n; i += 8)
        storeWord(bytes + i, loadWord(bytes + i) ^ loadWord(mask + i));
    for (; i < n; ++i)
        bytes[i] ^= mask[i];
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same in 32-byte blocks, for processors with AVX2 (chosen at run time).
__attribute__((target("avx2"))) void xorWordsAvx2(unsigned char* bytes, const unsigned char* mask,
                                                  uint64_t n) {
    uint64_t i = 0;
    for (; i + 128 <= n; i += 128) {
        auto* p = reinterpret_cast<__m256i*>(bytes + i);
        const auto* q = reinterpret_cast<const __m256i*>(mask + i);
        for (int k = 0; k < 4; ++k)
            _mm256_storeu_si256(
                p + k, _mm256_xor_si256(_mm256_loadu_si256(p + k), _mm256_loadu_si256(q + k)));
    }
    xorWordsPortable(bytes + i, mask + i, n - i);
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

inline void xorWords(unsigned char* bytes, const unsigned char* mask, uint64_t n) {
#if defined(__GNUC__) && defined(__x86_64__)
    if (hasAvx2()) {
        xorWordsAvx2(bytes, mask, n);
        return;
    }
#endif
    xorWordsPortable(bytes, mask, n);
}

// XORs n bytes with 1, a machine word at a time.
inline void flipLowBits(unsigned char* bytes, uint64_t n) {
    uint64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t b;
        std::memcpy(&b, bytes + i, 8);
        b ^= wordOnes;
        std::memcpy(bytes + i, &b, 8);
    }
    for (; i < n; ++i)
        bytes[i] ^= 1;
}

} // namespace

void toggleScramblePart(unsigned char* bytes, uint64_t offset, uint64_t count, uint64_t length,
                        uint64_t period) {
    if (count == 0 || period == 0)
        return;
    // The bit of byte j is the length's parity flipped once for every multiple of the period
    // among length + 0 ... length + j, so it only depends on (length + j) mod 2·period:
    // bit(j) = start ^ [((length + j) mod 2·period) >= period].
    const uint64_t cycle = 2 * period;
    const unsigned start = static_cast<unsigned>((length % 2) ^ (((length - 1) / period) & 1));
    const uint64_t phase = (length % cycle + offset % cycle) % cycle; // of the part's first byte
    constexpr uint64_t maskBytes = 4096;
    if (cycle * 8 <= maskBytes) {
        // A short cycle: one mask of a whole number of cycles and of the widest blocks the
        // XOR takes (128 bytes), laid over the bytes again and again; of whole machine words
        // when the cycle is too long for that.
        alignas(32) unsigned char mask[maskBytes];
        uint64_t unit = std::lcm(cycle, uint64_t{128});
        if (unit > maskBytes)
            unit = cycle * 8;
        const uint64_t span = maskBytes / unit * unit;
        for (uint64_t i = 0, pos = phase; i < cycle; ++i) {
            mask[i] = static_cast<unsigned char>(start ^ (pos >= period));
            if (++pos == cycle)
                pos = 0;
        }
        for (uint64_t filled = cycle; filled < span; filled *= 2)
            std::memcpy(mask + filled, mask, filled <= span - filled ? filled : span - filled);
        for (uint64_t off = 0; off < count; off += span)
            xorWords(bytes + off, mask, count - off < span ? count - off : span);
        return;
    }
    // A long cycle: runs of one period share one bit; only the runs whose bit is 1 change.
    uint64_t j = 0;
    uint64_t pos = phase; // (length + offset + j) mod cycle
    while (j < count) {
        uint64_t runLeft = pos < period ? period - pos : cycle - pos;
        uint64_t n = count - j < runLeft ? count - j : runLeft;
        if ((start ^ (pos >= period)) != 0)
            flipLowBits(bytes + j, n);
        j += n;
        pos = (pos + n) % cycle;
    }
}

void descramblePackage(unsigned char* block, uint64_t length) {
    toggleScramblePart(block, 0, length, length, ks::packagePeriod);
}

void descramblePackagePart(unsigned char* bytes, uint64_t offset, uint64_t count, uint64_t length) {
    toggleScramblePart(bytes, offset, count, length, ks::packagePeriod);
}

void scrambleEntryBytes(unsigned char* bytes, uint64_t length) {
    scrambleWithTable(bytes, length, ks::entryPeriod, ks::entryScrambleTable,
                      ks::entryScrambleTableLength);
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
