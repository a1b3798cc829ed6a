/*
 * Builds the AES S-box once from field arithmetic, expands a 128-, 192- or 256-bit key into round
 * keys in the constructor, and enciphers single 16-byte blocks with them. The state and round keys
 * are both stored column by column, byte 4*column+row.
 */
#include "AesEncipher.h"

#include <cstring>

namespace {

// Shift-and-add multiplication in the AES field: each set bit of b adds the current a, and a is
// doubled with the field reduction when its top bit falls off, so a=0x80, b=2 gives 0x1B.
unsigned char mul(unsigned char a, unsigned char b) {
    unsigned char p = 0;
    while (b) {
        if (b & 1)
            p ^= a;
        a = static_cast<unsigned char>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return p;
}

struct SBox {
    unsigned char s[256];
    SBox() {
        for (int x = 0; x < 256; ++x) {
            unsigned char inv = 0;
            // Finds the multiplicative inverse by trying every y; zero has none and keeps inv at
            // 0.
            for (int y = 1; y < 256 && x; ++y)
                if (mul(static_cast<unsigned char>(x), static_cast<unsigned char>(y)) == 1) {
                    inv = static_cast<unsigned char>(y);
                    break;
                }
            unsigned char b = inv, r = 0x63;
            // The affine step: r starts at the constant and takes the inverse rotated left by 0
            // through 4 bits.
            for (int k = 0; k < 5; ++k) {
                r ^= b;
                b = static_cast<unsigned char>((b << 1) | (b >> 7));
            }
            s[x] = r;
        }
    }
};

const SBox& sbox() {
    // Built on first use; the static local is initialized once, even across threads.
    static const SBox box;
    return box;
}

} // namespace

AesEncipher::AesEncipher(const unsigned char* key, int keyBits) {
    const int nk = keyBits / 32;
    if (keyBits != 128 && keyBits != 192 && keyBits != 256)
        return;
    // nk key words give nk+6 rounds and 4*(rounds+1) words: 4 words give 10 rounds and 44 words
    // (176 bytes), and 8 give 14 rounds and 60 words, the whole 240-byte array.
    rounds_ = nk + 6;
    const unsigned char* s = sbox().s;
    const int words = 4 * (rounds_ + 1);
    std::memcpy(roundKeys_, key, static_cast<size_t>(4 * nk));
    unsigned char rcon = 1;
    for (int i = nk; i < words; ++i) {
        unsigned char t[4];
        std::memcpy(t, roundKeys_ + 4 * (i - 1), 4);
        // Every nk-th word is rotated, substituted and XORed with rcon, which doubles in the field
        // each time; 256-bit keys also substitute the word halfway between.
        if (i % nk == 0) {
            unsigned char first = t[0];
            t[0] = static_cast<unsigned char>(s[t[1]] ^ rcon);
            t[1] = s[t[2]];
            t[2] = s[t[3]];
            t[3] = s[first];
            rcon = mul(rcon, 2);
        } else if (nk == 8 && i % 8 == 4) {
            for (auto& b : t)
                b = s[b];
        }
        for (int k = 0; k < 4; ++k)
            roundKeys_[4 * i + k] = static_cast<unsigned char>(roundKeys_[4 * (i - nk) + k] ^ t[k]);
    }
}

void AesEncipher::encryptBlock(const unsigned char input[16], unsigned char output[16]) const {
    const unsigned char* s = sbox().s;
    unsigned char st[16];
    for (int i = 0; i < 16; ++i)
        st[i] = static_cast<unsigned char>(input[i] ^ roundKeys_[i]);
    for (int r = 1; r <= rounds_; ++r) {
        unsigned char t[16];
        // SubBytes and ShiftRows: byte (row, column) comes from column + row.
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                t[4 * c + row] = s[st[4 * ((c + row) % 4) + row]];
        // The last round leaves out the column mixing.
        if (r != rounds_) {
            for (int c = 0; c < 4; ++c) {
                unsigned char* col = t + 4 * c;
                unsigned char a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                col[0] = static_cast<unsigned char>(mul(a0, 2) ^ mul(a1, 3) ^ a2 ^ a3);
                col[1] = static_cast<unsigned char>(a0 ^ mul(a1, 2) ^ mul(a2, 3) ^ a3);
                col[2] = static_cast<unsigned char>(a0 ^ a1 ^ mul(a2, 2) ^ mul(a3, 3));
                col[3] = static_cast<unsigned char>(mul(a0, 3) ^ a1 ^ a2 ^ mul(a3, 2));
            }
        }
        for (int i = 0; i < 16; ++i)
            st[i] = static_cast<unsigned char>(t[i] ^ roundKeys_[16 * r + i]);
    }
    std::memcpy(output, st, 16);
}
