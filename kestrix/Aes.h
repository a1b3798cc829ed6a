// AES block cipher (FIPS-197): key schedule for 128-, 192- and 256-bit keys, and the cipher and
// inverse cipher of one 16-byte block. The lookup tables are computed on the first key set. The
// plug-in only deciphers; the package writer enciphers with the same schedule.
#pragma once
#include <cstdint>

struct AesContext {
    uint32_t encRoundKeys[64]; // key expansion w[0], w[1], ...
    uint32_t decRoundKeys[64]; // round keys of the equivalent inverse cipher, in use order
    int32_t rounds;            // Nr: 10, 12 or 14
};

// Fills the context with the schedule of the key (keyBits / 8 bytes). Gives 0, or 1 for a
// key size other than 128, 192 or 256 bits, leaving the context untouched.
int32_t aesSetKey(AesContext* context, const unsigned char* key, int32_t keyBits);

// Enciphers one block; input and output may be the same 16 bytes.
void aesEncryptBlock(const AesContext* context, const unsigned char input[16],
                     unsigned char output[16]);

// Deciphers one block; input and output may be the same 16 bytes.
void aesDecryptBlock(const AesContext* context, const unsigned char input[16],
                     unsigned char output[16]);
