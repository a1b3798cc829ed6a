// The forward AES cipher (FIPS-197) of one block, for writing packages. The plug-in itself
// only deciphers.
#pragma once
#include <cstdint>

class AesEncipher {
  public:
    // keyBits: 128, 192 or 256.
    AesEncipher(const unsigned char* key, int keyBits);
    bool valid() const { return rounds_ != 0; }
    void encryptBlock(const unsigned char input[16], unsigned char output[16]) const;

  private:
    unsigned char roundKeys_[240] = {};
    int rounds_ = 0;
};
