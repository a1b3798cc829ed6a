// Opening archives from memory blocks, and extraction by names.
#include "ZipArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

// Only the first four bytes are set; the other eighteen are zero-initialised.
TEST(ZipArchiveTest, MemoryBlocksShorterThanAnEndRecordAreNoArchive) {
    unsigned char endRecord[22] = {0x50, 0x4b, 0x05, 0x06};
    std::string detail;
    // Each size below 22 fails with the same detail and leaves the archive not open for reading.
    for (uint64_t size : {0u, 1u, 21u}) {
        ZipArchive archive;
        EXPECT_FALSE(archive.initFromMemory(endRecord, size, detail)) << size;
        EXPECT_EQ(detail, "Error init mz_zip_archive from package memory block.");
        EXPECT_FALSE(ZipArchive::isOpen(&archive, ZipArchive::Mode::Reading));
    }
    ZipArchive archive;
    ASSERT_TRUE(archive.initFromMemory(endRecord, sizeof endRecord, detail)) << detail;
    // The stale name shows that listEntries clears the vector instead of appending to it.
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(ZipArchive::listEntries(&archive, names, detail));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(archive.close(detail));
}

// Extraction by a list of names finds them through one index of the entries; it gives what
// extracting each name on its own gives: the same result, reason and files, with names given
// twice, in other letter case, matching two entries, missing or refused.
TEST(ZipArchiveTest, ExtractionByNamesGivesWhatOneNameAtATimeGives) {
    namespace fs = std::filesystem;
    // A random suffix keeps runs from sharing one folder.
    fs::path dir =
        fs::temp_directory_path() / ("kx-names-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    std::string zip = (dir / "a.zip").generic_string(), detail;
    {
        ZipArchive writer;
        ASSERT_TRUE(writer.openForWriting(zip, detail)) << detail;
        // The first two names differ only in letter case, and "sub/" is a directory entry.
        for (const char* name : {"Dir/A.txt", "dir/a.TXT", "b.txt", "sub/", "sub/c.txt"}) {
            std::string data = std::string("data of ") + name;
            ASSERT_TRUE(writer.addEntryBytes(
                name, reinterpret_cast<const unsigned char*>(data.data()), data.size(), detail))
                << detail;
        }
        ASSERT_TRUE(writer.close(detail)) << detail;
    }
    // Maps each path relative to the folder to its contents, with "/" for a directory, so two
    // extraction folders compare as a whole.
    auto tree = [](const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            files[fs::relative(e.path(), folder).generic_string()] =
                e.is_directory() ? "/" : std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    const std::vector<std::vector<std::string>> lists = {
        {"dir/A.TXT", "b.txt", "B.TXT", "b.txt", "sub/", "sub/c.txt"},
        {"b.txt", "missing.txt", "sub/c.txt"},
        {"DIR/a.txt"},
        {"b.txt", std::string("b.txt\0x", 7)},
        {"../b.txt"},
        {""},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        // Each list gets a fresh archive and two fresh folders, so one list's files never mix with
        // another's.
        ZipArchive archive;
        ASSERT_TRUE(archive.openForReading(zip, detail)) << detail;
        fs::path listed = dir / ("listed" + std::to_string(i)),
                 single = dir / ("one" + std::to_string(i));
        fs::create_directories(listed);
        fs::create_directories(single);
        std::string listedDetail, singleDetail;
        bool listedOk = archive.extractListed(lists[i], listed.generic_string(), listedDetail);
        bool singleOk = true;
        // The loop stops at the first failing name, leaving that name's reason in singleDetail.
        for (const auto& name : lists[i])
            if (!(singleOk = archive.extractEntry(name, single.generic_string(), singleDetail)))
                break;
        EXPECT_EQ(listedOk, singleOk) << i;
        EXPECT_EQ(listedDetail, singleDetail) << i;
        EXPECT_EQ(tree(listed), tree(single)) << i;
        archive.close(detail);
    }
    // Asking for "DIR/a.txt" writes the path as asked, with the contents of "Dir/A.txt".
    EXPECT_EQ(tree(dir / "listed2"), (std::map<std::string, std::string>{
                                         {"DIR", "/"}, {"DIR/a.txt", "data of Dir/A.txt"}}));
    fs::remove_all(dir);
}
