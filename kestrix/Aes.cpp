#include "Aes.h"

namespace {

unsigned char sBox[256];
unsigned char invSBox[256];
uint32_t rcon[10];
uint32_t fwdRound[4][256]; // SubBytes and MixColumns merged, one table per state row
uint32_t invRound[4][256]; // InvSubBytes and InvMixColumns merged, one table per state row
uint32_t invMix[4][256];   // InvMixColumns of a round-key byte
bool tablesPending = true;
bool invMixPending = true;

inline unsigned char xtime(unsigned char x) {
    return static_cast<unsigned char>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}
inline unsigned char rotl8(unsigned char x, int n) {
    return static_cast<unsigned char>((x << n) | (x >> (8 - n)));
}
inline uint32_t rotr32(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}
inline uint32_t byteAt(uint32_t w, int i) {
    return (w >> (24 - 8 * i)) & 0xFF;
}

void aesGenerateTables() {
    int antilog[256];
    int log[256] = {};
    unsigned char x = 1;
    for (int i = 0; i < 256; ++i) {
        antilog[i] = x;
        log[x] = i;
        x = static_cast<unsigned char>(x ^ xtime(x));
    }
    x = 1;
    for (int i = 0; i < 10; ++i) {
        rcon[i] = static_cast<uint32_t>(x) << 24;
        x = xtime(x);
    }
    sBox[0] = 0x63;
    invSBox[0x63] = 0;
    for (int v = 1; v < 256; ++v) {
        auto y = static_cast<unsigned char>(antilog[255 - log[v]]);
        auto s = static_cast<unsigned char>(y ^ rotl8(y, 1) ^ rotl8(y, 2) ^ rotl8(y, 3) ^
                                            rotl8(y, 4) ^ 0x63);
        sBox[v] = s;
        invSBox[s] = static_cast<unsigned char>(v);
    }
    auto mul = [&](int c, int s) -> uint32_t {
        return s == 0 ? 0u : static_cast<uint32_t>(antilog[(log[c] + log[s]) % 255]);
    };
    for (int v = 0; v < 256; ++v) {
        int s = invSBox[v];
        uint32_t w =
            (mul(0x0E, s) << 24) | (mul(0x09, s) << 16) | (mul(0x0D, s) << 8) | mul(0x0B, s);
        invRound[0][v] = w;
        invRound[1][v] = rotr32(w, 8);
        invRound[2][v] = rotr32(w, 16);
        invRound[3][v] = rotr32(w, 24);

        int f = sBox[v];
        uint32_t e = (mul(0x02, f) << 24) | (static_cast<uint32_t>(f) << 16) |
                     (static_cast<uint32_t>(f) << 8) | mul(0x03, f);
        fwdRound[0][v] = e;
        fwdRound[1][v] = rotr32(e, 8);
        fwdRound[2][v] = rotr32(e, 16);
        fwdRound[3][v] = rotr32(e, 24);
    }
}

inline uint32_t loadWord(const unsigned char* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

inline void storeWord(uint32_t w, unsigned char* bytes) {
    bytes[0] = static_cast<unsigned char>(w >> 24);
    bytes[1] = static_cast<unsigned char>(w >> 16);
    bytes[2] = static_cast<unsigned char>(w >> 8);
    bytes[3] = static_cast<unsigned char>(w);
}

inline uint32_t subWord(uint32_t w) {
    return (static_cast<uint32_t>(sBox[byteAt(w, 0)]) << 24) |
           (static_cast<uint32_t>(sBox[byteAt(w, 1)]) << 16) |
           (static_cast<uint32_t>(sBox[byteAt(w, 2)]) << 8) | sBox[byteAt(w, 3)];
}

inline uint32_t invMixWord(uint32_t w) {
    return invMix[0][byteAt(w, 0)] ^ invMix[1][byteAt(w, 1)] ^ invMix[2][byteAt(w, 2)] ^
           invMix[3][byteAt(w, 3)];
}

} // namespace

int32_t aesSetKey(AesContext* context, const unsigned char* key, int32_t keyBits) {
    if (tablesPending) {
        aesGenerateTables();
        tablesPending = false;
    }
    int rounds;
    switch (keyBits) {
    case 128:
        rounds = 10;
        break;
    case 192:
        rounds = 12;
        break;
    case 256:
        rounds = 14;
        break;
    default:
        return 1;
    }
    const int nk = keyBits / 32;
    uint32_t* w = context->encRoundKeys;
    for (int i = 0; i < nk; ++i)
        w[i] = loadWord(key + 4 * i);
    // Whole steps of nk words: 10 x 4, 8 x 6 or 7 x 8, all inside the 64 words.
    const int steps = nk == 4 ? 10 : nk == 6 ? 8 : 7;
    for (int i = nk; i < nk * (steps + 1); ++i) {
        uint32_t t = w[i - 1];
        if (i % nk == 0)
            t = subWord((t << 8) | (t >> 24)) ^ rcon[i / nk - 1];
        else if (nk == 8 && i % 8 == 4)
            t = subWord(t);
        w[i] = w[i - nk] ^ t;
    }
    if (invMixPending) {
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 256; ++v)
                invMix[k][v] = invRound[k][sBox[v]];
        invMixPending = false;
    }
    uint32_t* d = context->decRoundKeys;
    for (int j = 0; j < 4; ++j)
        d[j] = w[4 * rounds + j];
    for (int r = 1; r < rounds; ++r)
        for (int j = 0; j < 4; ++j)
            d[4 * r + j] = invMixWord(w[4 * (rounds - r) + j]);
    for (int j = 0; j < 4; ++j)
        d[4 * rounds + j] = w[j];
    context->rounds = rounds;
    return 0;
}

namespace {

// One block through the rounds: the round keys in use order, the merged round tables and the
// S-box of the last round. Word j of a round takes row i from word j + i * step: step 1 is
// ShiftRows, step 3 InvShiftRows. All input bytes are read before any output byte is written.
void cipherBlock(const uint32_t* rk, int nr, const uint32_t (&round)[4][256],
                 const unsigned char (&box)[256], int step, const unsigned char input[16],
                 unsigned char output[16]) {
    uint32_t s[4];
    for (int j = 0; j < 4; ++j)
        s[j] = loadWord(input + 4 * j) ^ rk[j];
    auto from = [&](int j, int row) { return byteAt(s[(j + row * step) & 3], row); };
    for (int r = 1; r < nr; ++r) {
        uint32_t t[4];
        for (int j = 0; j < 4; ++j)
            t[j] = round[0][from(j, 0)] ^ round[1][from(j, 1)] ^ round[2][from(j, 2)] ^
                   round[3][from(j, 3)] ^ rk[4 * r + j];
        for (int j = 0; j < 4; ++j)
            s[j] = t[j];
    }
    uint32_t t[4];
    for (int j = 0; j < 4; ++j)
        t[j] = ((static_cast<uint32_t>(box[from(j, 0)]) << 24) |
                (static_cast<uint32_t>(box[from(j, 1)]) << 16) |
                (static_cast<uint32_t>(box[from(j, 2)]) << 8) | box[from(j, 3)]) ^
               rk[4 * nr + j];
    for (int j = 0; j < 4; ++j)
        storeWord(t[j], output + 4 * j);
}

} // namespace

void aesDecryptBlock(const AesContext* context, const unsigned char input[16],
                     unsigned char output[16]) {
    cipherBlock(context->decRoundKeys, context->rounds, invRound, invSBox, 3, input, output);
}

void aesEncryptBlock(const AesContext* context, const unsigned char input[16],
                     unsigned char output[16]) {
    cipherBlock(context->encRoundKeys, context->rounds, fwdRound, sBox, 1, input, output);
}
