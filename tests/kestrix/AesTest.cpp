// The AES cipher and inverse cipher against FIPS-197 Appendix C and against OpenSSL.
#include "Aes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Block = std::array<unsigned char, 16>;

// Turns a string of hex digit pairs into bytes, two characters per byte. Because of the i + 1
// bound, an odd trailing character is dropped, and std::stoi throws on a pair that is not hex.
std::vector<unsigned char> hex(const std::string& text) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Reference encryption of a single block with OpenSSL in ECB mode, so no IV is passed. The key
// length picks the AES variant: 16 and 24 bytes select 128 and 192 bits, and any other length
// falls through to the 256-bit cipher.
Block opensslEncrypt(const std::vector<unsigned char>& key, const Block& plain) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                                                  : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, cipher, nullptr, key.data(), nullptr);
    // With padding off, EncryptUpdate emits all 16 output bytes for the 16 input bytes. It does
    // not hold the block back for a padded final call.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Block out{};
    int len = 0;
    EVP_EncryptUpdate(ctx, out.data(), &len, plain.data(), 16);
    EVP_CIPHER_CTX_free(ctx);
    return out;
}

// One published test case: the key size in bits, then the key and the expected cipher text as hex.
// All examples share fipsPlainText.
struct FipsExample {
    int bits;
    const char* key;
    const char* cipherText;
};

const FipsExample fipsExamples[] = {
    {128, "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "8ea2b7ca516745bfeafc49904b496089"},
};
const char fipsPlainText[] = "00112233445566778899aabbccddeeff";

} // namespace

// Each example is run through both directions twice: once into a separate buffer, and once with
// the same pointer as input and output. This shows the block functions tolerate aliasing.
TEST(AesTest, DeciphersTheFipsExamplesInPlaceAndApart) {
    for (const auto& example : fipsExamples) {
        SCOPED_TRACE(example.bits);
        auto key = hex(example.key);
        auto cipher = hex(example.cipherText);
        auto plain = hex(fipsPlainText);
        AesContext ctx;
        ASSERT_EQ(aesSetKey(&ctx, key.data(), example.bits), 0);
        // bits / 32 + 6 yields 10, 12 and 14 rounds for 128, 192 and 256-bit keys, e.g. 192 / 32 +
        // 6 = 12.
        EXPECT_EQ(ctx.rounds, example.bits / 32 + 6);

        unsigned char apart[16];
        aesDecryptBlock(&ctx, cipher.data(), apart);
        EXPECT_EQ(std::vector<unsigned char>(apart, apart + 16), plain);

        std::vector<unsigned char> inPlace = cipher;
        aesDecryptBlock(&ctx, inPlace.data(), inPlace.data());
        EXPECT_EQ(inPlace, plain);

        // The forward cipher gives the example's cipher text, apart and in place.
        unsigned char enciphered[16];
        aesEncryptBlock(&ctx, plain.data(), enciphered);
        EXPECT_EQ(std::vector<unsigned char>(enciphered, enciphered + 16), cipher);
        std::vector<unsigned char> forwardInPlace = plain;
        aesEncryptBlock(&ctx, forwardInPlace.data(), forwardInPlace.data());
        EXPECT_EQ(forwardInPlace, cipher);
    }
}

TEST(AesTest, AgreesWithOpenSslOnRandomKeysAndBlocks) {
    // The fixed seed makes any failing round reproducible; each key size gets 1500 random key and
    // block pairs.
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int bits : {128, 192, 256}) {
        for (int round = 0; round < 1500; ++round) {
            std::vector<unsigned char> key(static_cast<size_t>(bits / 8));
            for (auto& k : key)
                k = static_cast<unsigned char>(byte(rng));
            Block plain;
            for (auto& p : plain)
                p = static_cast<unsigned char>(byte(rng));
            // OpenSSL supplies the cipher text. The local code must decrypt it back to the plain
            // block and also encrypt the plain block to the same bytes.
            Block cipher = opensslEncrypt(key, plain);

            AesContext ctx;
            ASSERT_EQ(aesSetKey(&ctx, key.data(), bits), 0);
            Block back;
            aesDecryptBlock(&ctx, cipher.data(), back.data());
            ASSERT_EQ(back, plain) << "bits " << bits << " round " << round;

            Block mine;
            aesEncryptBlock(&ctx, plain.data(), mine.data());
            ASSERT_EQ(mine, cipher) << "bits " << bits << " round " << round;
        }
    }
}

// The context is filled with 0xA5 and snapshotted, so a rejected aesSetKey that wrote even one
// byte would show in the memcmp. The final 128-bit call shows the same context still accepts a
// valid size.
TEST(AesTest, UnsupportedKeySizesLeaveTheContextUntouched) {
    unsigned char key[64] = {1, 2, 3};
    AesContext ctx;
    std::memset(&ctx, 0xA5, sizeof ctx);
    AesContext before = ctx;
    // Zero, too short, one bit either side of 128, too long and negative; each must return 1.
    for (int bits : {0, 64, 127, 129, 512, -128}) {
        EXPECT_EQ(aesSetKey(&ctx, key, bits), 1) << bits;
        EXPECT_EQ(std::memcmp(&ctx, &before, sizeof ctx), 0) << bits;
    }
    EXPECT_EQ(aesSetKey(&ctx, key, 128), 0);
}

// A 128-bit key expands to 44 words, i.e. 11 round keys of 4 words. The decryption schedule starts
// with the last encryption round key (words 40 to 43) and ends with the first (words 0 to 3).
TEST(AesTest, DecryptionKeysFrameTheExpansionAndContextsAreIndependent) {
    auto key1 = hex(fipsExamples[0].key);
    std::vector<unsigned char> key2(16, 0x42);
    AesContext a, b, again;
    aesSetKey(&a, key1.data(), 128);
    aesSetKey(&b, key2.data(), 128);
    aesSetKey(&again, key1.data(), 128);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(a.decRoundKeys[j], a.encRoundKeys[40 + j]);
        EXPECT_EQ(a.decRoundKeys[40 + j], a.encRoundKeys[j]);
    }
    // Setting the same key into another context gives an identical decryption schedule and round
    // count.
    EXPECT_EQ(std::memcmp(a.decRoundKeys, again.decRoundKeys, 44 * 4), 0);
    EXPECT_EQ(a.rounds, again.rounds);

    auto cipher = hex(fipsExamples[0].cipherText);
    unsigned char out[16];
    aesDecryptBlock(&a, cipher.data(), out);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 16), hex(fipsPlainText));
    // A context keyed differently must not recover the plain text, so the two contexts do not
    // share schedule state.
    aesDecryptBlock(&b, cipher.data(), out);
    EXPECT_NE(std::vector<unsigned char>(out, out + 16), hex(fipsPlainText));
}
