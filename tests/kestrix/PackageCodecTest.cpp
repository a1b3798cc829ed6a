// The package scrambles, the entry decipher and a package made by the writer read back.
#include "PackageCodec.h"

#include "AccessWords.h"
#include "EntryFile.h"
#include "FileUtils.h"
#include "KestrixSettings.h"
#include "PackageWriter.h"
#include "ZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;
namespace ks = kestrix_settings;

namespace {

// Seeded bytes, so each case is the same on every run.
std::vector<unsigned char> randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v)
        b = static_cast<unsigned char>(rng());
    return v;
}

std::vector<unsigned char> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(PackageCodecTest, ScramblesAreTheirOwnInverseAndLeaveEmptyBlocksAlone) {
    // Lengths around 16, odd and even pairs and the empty block test the edges of both scrambles.
    for (size_t n : {0, 1, 2, 15, 16, 17, 1000, 1001}) {
        auto original = randomBytes(n, static_cast<unsigned>(n));
        auto v = original;
        descramblePackage(v.data(), v.size());
        for (size_t j = 0; j < n; ++j)
            EXPECT_EQ(v[j] & 0xFE, original[j] & 0xFE); // low bit only
        descramblePackage(v.data(), v.size());
        EXPECT_EQ(v, original);
        // The entry scramble also undoes itself when applied twice.
        scrambleEntryBytes(v.data(), v.size());
        scrambleEntryBytes(v.data(), v.size());
        EXPECT_EQ(v, original);
    }
}

// The toggle scramble byte by byte, as the format defines it.
static void referenceToggle(unsigned char* bytes, uint64_t n, uint64_t period) {
    // The bit starts at the parity of the whole length and flips wherever n + j is a multiple of
    // the period: for n = 5 and period 3 it starts at 1, flips at j = 1 (6) and j = 4 (9), so the
    // bytes are XORed with 1, 0, 0, 0, 1.
    unsigned char bit = static_cast<unsigned char>(n % 2);
    for (uint64_t j = 0; j < n; ++j) {
        if ((n + j) % period == 0)
            bit = static_cast<unsigned char>(1 - bit);
        bytes[j] ^= bit;
    }
}

TEST(PackageCodecTest, WordWiseToggleMatchesTheByteRuleForAnyPeriodLengthAndPieces) {
    // Short periods use a repeated mask, long ones runs of one bit; both whole and in pieces.
    std::mt19937 rng(11);
    // Periods and lengths fall on both sides of several powers of two, and many lengths are not
    // multiples of the period.
    for (uint64_t period : {1u, 2u, 3u, 7u, 8u, 13u, 255u, 256u, 257u, 1000u, 70000u}) {
        for (uint64_t n : {1u, 2u, 7u, 14u, 15u, 63u, 64u, 65u, 4095u, 4097u, 100003u, 300000u}) {
            auto original = randomBytes(n, static_cast<unsigned>(n + period));
            auto expected = original;
            referenceToggle(expected.data(), n, period);
            auto whole = original;
            // The arguments are the bytes, their offset in the block, their count, the whole block
            // length and the period; the whole length sets the starting bit, so every piece needs
            // it.
            toggleScramblePart(whole.data(), 0, n, n, period);
            EXPECT_EQ(whole, expected) << "period " << period << ", length " << n;
            auto pieces = original;
            for (uint64_t off = 0; off < n;) {
                // Pieces are 1 to 9000 bytes, the last one cut to what remains, and the offset
                // tells each piece where it starts in the block.
                uint64_t count = std::min<uint64_t>(n - off, 1 + rng() % 9000);
                toggleScramblePart(pieces.data() + off, off, count, n, period);
                off += count;
            }
            EXPECT_EQ(pieces, expected) << "in pieces: period " << period << ", length " << n;
        }
    }
    // The package scramble is the toggle of the package period.
    auto v = randomBytes(5000, 3), w = v;
    descramblePackage(v.data(), v.size());
    // The package period comes from the settings, so this holds whatever value it has.
    referenceToggle(w.data(), w.size(), ks::packagePeriod);
    EXPECT_EQ(v, w);
}

TEST(PackageCodecTest, FirstPackageByteFlipsByLengthParityAndPeriod) {
    for (uint64_t n = 1; n < 4 * ks::packagePeriod + 3; ++n) {
        std::vector<unsigned char> v(n, 0);
        descramblePackage(v.data(), n);
        // Byte 0 gets the starting parity bit, flipped once more when n is a multiple of the
        // period: an even n equal to the period flips 0 to 1, while an odd n that is no multiple
        // keeps its starting 1.
        bool expectFlip = (n % ks::packagePeriod == 0) ? n % 2 == 0 : n % 2 == 1;
        EXPECT_EQ(v[0], expectFlip ? 1 : 0) << "n = " << n;
    }
}

TEST(PackageCodecTest, EntryTableStartsAtByteZeroWhateverTheLength) {
    for (uint64_t n : {16u, 17u, 40u}) {
        std::vector<unsigned char> v(n, 0);
        scrambleEntryBytes(v.data(), n);
        // The same bit rule as the package toggle, with the entry period, on top of the first
        // table byte.
        unsigned bit = (n % ks::entryPeriod == 0) ? 1 - n % 2 : n % 2;
        EXPECT_EQ(v[0], ks::entryScrambleTable[0] ^ bit) << n;
    }
}

TEST(PackageCodecTest, DecipherUndoesTheWriterEncodingAndTouchesOnlyTheFirstBlockWithAes) {
    for (size_t n : {16, 17, 64, 333}) {
        auto script = randomBytes(n, 7 + static_cast<unsigned>(n));
        auto stored = script;
        // Encoding needs at least 16 bytes; the 15-byte case below is refused.
        ASSERT_TRUE(encodeScriptEntry(stored));
        // After the first block, only the entry scramble separates stored from script.
        auto scrambled = script;
        scrambleEntryBytes(scrambled.data(), n);
        // From byte 16 on, the stored entry equals the entry-scrambled script; only the first 16
        // bytes are changed further.
        EXPECT_TRUE(std::equal(stored.begin() + 16, stored.end(), scrambled.begin() + 16));
        // decipherEntry undoes the whole encoding in place.
        decipherEntry(stored.data(), stored.size());
        EXPECT_EQ(stored, script) << n;
    }
    auto tooShort = randomBytes(15, 1);
    EXPECT_FALSE(encodeScriptEntry(tooShort));
    // 14 bytes are shorter than the 16 that an encoded entry needs.
    auto small = randomBytes(14, 2), copy = small;
    decipherEntry(small.data(), small.size()); // refused: left as it was
    EXPECT_EQ(small, copy);
}

TEST(PackageCodecTest, PackageFromTheWriterGivesEveryScriptBackByteForByte) {
    fs::path dir =
        fs::temp_directory_path() / ("kx-codec-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    // The ".txt" entry shows that the writer packages any name it is given, and the random bytes
    // test content that is not text.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> scripts = {
        {"scripts/a.mel", bytesOf("global proc a() { print \"a\\n\"; }\n")},
        {"scripts/sub/b.mel", randomBytes(5000, 3)},
        {"scripts/c.txt", randomBytes(16, 4)},
    };
    std::string detail;
    std::string package = (dir / "Kestrix_Data.bin").generic_string();
    ASSERT_TRUE(writePackage(scripts, package, detail)) << detail;

    unsigned char* block = nullptr;
    uint64_t size = 0;
    // A wrong access word refuses the read with a fixed detail.
    EXPECT_FALSE(readPackage(package.c_str(), block, size, "WrongWords", detail));
    EXPECT_EQ(detail, "You have no access to read the package to memory!");
    ASSERT_TRUE(readPackage(package.c_str(), block, size, readAccessWord(), detail));
    // The descrambled block is a zip archive after 1024 reserved zero bytes.
    EXPECT_EQ(std::vector<unsigned char>(block, block + 1024), std::vector<unsigned char>(1024, 0));
    // The byte after the reserved area starts a zip local header, whose signature begins with 'P'.
    EXPECT_EQ(block[1024], 'P');
    ZipArchive archive;
    // The archive is opened over the block, which this test still owns and frees at the end.
    ASSERT_TRUE(archive.initFromMemory(block, size, detail));
    for (const auto& [name, script] : scripts) {
        std::vector<unsigned char> bytes;
        bool found = false;
        ASSERT_TRUE(archive.readEntry(name, true, bytes, found, detail)) << name;
        std::string out = (dir / "out").generic_string();
        EXPECT_FALSE(writeEntryFile(out.c_str(), bytes.data(), bytes.size(), "WrongWords", detail));
        EXPECT_EQ(detail, "You have no access to write the source from memory!");
        // With the write access word the written file holds the original script, as the read below
        // checks byte for byte.
        ASSERT_TRUE(
            writeEntryFile(out.c_str(), bytes.data(), bytes.size(), writeAccessWord(), detail));
        unsigned char* back = nullptr;
        uint64_t backSize = 0;
        // readWholeFile allocates the result with new[]; it is deleted after the compare.
        ASSERT_TRUE(readWholeFile(out.c_str(), back, backSize, detail));
        EXPECT_EQ(std::vector<unsigned char>(back, back + backSize), script) << name;
        delete[] back;
    }
    EXPECT_TRUE(archive.close(detail));
    // The block is freed only after the archive over it is closed.
    delete[] block;
    // The folder is removed only when every assertion above passed; an early failure leaves it in
    // place.
    fs::remove_all(dir);
}
