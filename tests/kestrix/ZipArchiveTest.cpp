// Opening archives from memory blocks.
#include "ZipArchive.h"

#include <gtest/gtest.h>

TEST(ZipArchiveTest, MemoryBlocksShorterThanAnEndRecordAreNoArchive) {
    unsigned char endRecord[22] = {0x50, 0x4b, 0x05, 0x06};
    std::string detail;
    for (uint64_t size : {0u, 1u, 21u}) {
        ZipArchive archive;
        EXPECT_FALSE(archive.initFromMemory(endRecord, size, detail)) << size;
        EXPECT_EQ(detail, "Error init mz_zip_archive from package memory block.");
        EXPECT_FALSE(ZipArchive::isOpen(&archive, 0));
    }
    ZipArchive archive;
    ASSERT_TRUE(archive.initFromMemory(endRecord, sizeof endRecord, detail)) << detail;
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(ZipArchive::listEntries(&archive, names, detail));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(archive.close(0, detail));
}
