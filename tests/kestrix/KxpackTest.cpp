// The kxpack tool: packages the scripts of a folder, leaves other files out, refuses scripts
// under 16 bytes.
#include "AccessWords.h"
#include "EntryFile.h"
#include "TestEnvironment.h"
#include "ZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder with scripts/ui below it, and kxpack runs as an external program
// on that scripts folder.
class KxpackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kx-pack-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "scripts" / "ui");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode writes the text byte for byte, so the size rule sees exactly these lengths.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ / rel, std::ios::binary) << text;
    }
    int kxpack(const std::string& output, std::string& messages) {
        std::string log = (dir_ / "log").generic_string();
        // KXPACK_EXE is a string literal from the build, joined with the quote at compile time;
        // only standard error goes to the log, and std::system returns kxpack's status, nonzero
        // when it fails.
        int rc = std::system(("\"" KXPACK_EXE "\" \"" + (dir_ / "scripts").generic_string() +
                              "\" \"" + output + "\" 2>\"" + log + "\"")
                                 .c_str());
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        messages = s.str();
        return rc;
    }
    fs::path dir_;
};

} // namespace

TEST_F(KxpackTest, PackagesEveryScriptUnderScriptsByItsRelativePathAndLeavesOtherFilesOut) {
    const std::string a = "global proc a() { print \"a\"; }\n";
    const std::string b = "global proc b() { print \"b from ui\"; }\n";
    write("scripts/a.mel", a);
    write("scripts/ui/b.MEL", b);
    // notes.txt is left out for its extension and the run still succeeds, so its 6 bytes are never
    // held against the 16-byte minimum.
    write("scripts/notes.txt", "to do\n"); // short, and no script
    write("scripts/ui/a.mel~", a);         // an editor's backup
    std::string out = (dir_ / "Kestrix_Data.bin").generic_string(), messages;
    ASSERT_EQ(kxpack(out, messages), 0) << messages;
    // Left-out files are reported in this order, with paths relative to the scripts folder.
    EXPECT_EQ(messages, "kxpack: left out \"notes.txt\": not a script (.mel)\n"
                        "kxpack: left out \"ui/a.mel~\": not a script (.mel)\n");

    unsigned char* block = nullptr;
    uint64_t size = 0;
    std::string detail;
    // The package opens only with the read access word and comes back as a descrambled block that
    // the caller frees.
    ASSERT_TRUE(readPackage(out.c_str(), block, size, readAccessWord(), detail)) << detail;
    ZipArchive archive;
    ASSERT_TRUE(archive.initFromMemory(block, size, detail));
    std::vector<std::string> names;
    ASSERT_TRUE(ZipArchive::listEntries(&archive, names, detail));
    // Entry names keep the "scripts/" prefix and the upper-case ".MEL", so the script test ignores
    // the case of the extension.
    EXPECT_EQ(names, (std::vector<std::string>{"scripts/a.mel", "scripts/ui/b.MEL"}));
    // extractEntryToTemp writes into the folder named by this variable; each file is removed after
    // it is compared.
    setEnvironment(kTemporaryFolderVariable, dir_);
    for (const auto& [name, text] :
         {std::pair{"scripts/a.mel", a}, std::pair{"scripts/ui/b.MEL", b}}) {
        std::string temp;
        // With the write access word the extracted file holds the script text exactly as written.
        ASSERT_TRUE(archive.extractEntryToTemp(name, writeAccessWord(), temp, detail)) << detail;
        std::ifstream in(temp, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), text);
        fs::remove(temp);
    }
    // The variable is removed, not restored to an earlier value.
    unsetEnvironment(kTemporaryFolderVariable);
    archive.close(detail);
    delete[] block;
}

TEST_F(KxpackTest, RefusesShortScripts) {
    write("scripts/a.mel", "global proc a() { print \"a\"; }\n");
    // "print 1;" is 8 bytes, below the 16-byte minimum.
    write("scripts/ui/tiny.mel", "print 1;");
    std::string out = (dir_ / "Kestrix_Data.bin").generic_string(), messages;
    EXPECT_NE(kxpack(out, messages), 0);
    // The message names the path with its "scripts/" part and the byte count.
    EXPECT_NE(messages.find("scripts/ui/tiny.mel\" holds 8 bytes; a script needs at least 16."),
              std::string::npos)
        << messages;
    // A refused run writes no output file.
    EXPECT_FALSE(fs::exists(out));

    // A failed run leaves an existing package as it was, and nothing else beside it.
    write("Kestrix_Data.bin", "the package of an earlier run");
    // The output path now holds an earlier file, which the failed run must keep.
    EXPECT_NE(kxpack(out, messages), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "the package of an earlier run");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_))
        left.push_back(e.path().filename().generic_string());
    std::sort(left.begin(), left.end());
    // Only the old package, the helper's log and the scripts folder remain: the failed run left no
    // partial or temporary file.
    EXPECT_EQ(left, (std::vector<std::string>{"Kestrix_Data.bin", "log", "scripts"}));
}
