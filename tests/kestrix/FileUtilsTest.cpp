// Path parts, folder creation, whole-file reads and writes, temporary names.
#include "FileUtils.h"
#include "TestEnvironment.h"

#include <files/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One row of the path table: the function under test, its name for the failure message, the input
// path and the expected result.
struct PathCase {
    std::string (*operation)(const std::string&);
    const char* name;
    const char* input;
    const char* expected;
};

// Trailing slashes and dots decide the results: "a/b/" drops one slash to give "b", "a//" leaves
// an empty last part, and extensionOf looks past a slash, so "a.d/b" gives "d/b", while a path
// ending in a slash or a dot gives an empty extension.
const PathCase pathCases[] = {
    {baseName, "baseName", "a/b.txt", "b.txt"},
    {baseName, "baseName", "a/b/", "b"},
    {baseName, "baseName", "a//", ""},
    {baseName, "baseName", "/", ""},
    {stemName, "stemName", "a/b.tar.gz", "b.tar"},
    {stemName, "stemName", "a/.mel", ""},
    {stemName, "stemName", "a/b.c/", "b.c"},
    {extensionOf, "extensionOf", "scripts/x.mel", "mel"},
    {extensionOf, "extensionOf", "a.d/b", "d/b"},
    {extensionOf, "extensionOf", "a/b.", ""},
    {extensionOf, "extensionOf", "a.b/", ""},
    {baseName, "baseName", "", ""},
};

// Each test gets its own folder under the system temporary folder, removed with all its contents
// after the test.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        // The random number keeps this folder apart from those of other runs.
        dir_ = fs::temp_directory_path() / ("kx-files-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Paths in generic form use forward slashes, so the detail texts built from them compare as
    // plain strings.
    std::string at(const std::string& rel) const { return (dir_ / rel).generic_string(); }
    fs::path dir_;
};

} // namespace

TEST(PathPartsTest, Table) {
    // The streamed name and input say which row failed.
    for (const auto& c : pathCases)
        EXPECT_EQ(c.operation(c.input), c.expected) << c.name << "(\"" << c.input << "\")";
}

TEST(PathPartsTest, ResultsAreTheCallersOwnAndIntToString) {
    const std::string base = baseName("x/first.txt");
    EXPECT_EQ(stemName("y/second.mel"), "second");
    EXPECT_EQ(base, "first.txt"); // a later call leaves an earlier result alone
    EXPECT_EQ(intToString(-42), "-42");
    EXPECT_EQ(intToString(0), "0");
}

TEST_F(FileUtilsTest, MakeDirCreatesTheFolderAndItsParents) {
    std::string detail = "old";
    // makeDir creates the missing parent "a" as well, and a second call on a folder that exists
    // still succeeds.
    EXPECT_TRUE(makeDir(at("a/b"), detail));
    EXPECT_TRUE(fs::is_directory(at("a/b")));
    EXPECT_TRUE(makeDir(at("a/b"), detail)); // exists already
    // An empty path fails and overwrites the earlier detail with its reason.
    EXPECT_FALSE(makeDir("", detail));
    EXPECT_EQ(detail, "The dir parameter is empty.");
}

TEST_F(FileUtilsTest, WholeFileReadsAndWrites) {
    // A non-null pointer that was never allocated shows whether a read resets the block; it must
    // never be deleted.
    unsigned char* block = reinterpret_cast<unsigned char*>(1);
    uint64_t size = 7;
    std::string detail;
    // A path ending in a slash counts as nothing to read: the call succeeds, the block comes back
    // null and the size zero.
    EXPECT_TRUE(readWholeFile(at("x/").c_str(), block, size, detail));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0u);

    // On failure the detail quotes the full path in quotes; the block stays null from the read
    // before.
    EXPECT_FALSE(readWholeFile(at("missing").c_str(), block, size, detail));
    EXPECT_EQ(detail, "Unable open the file: \"" + at("missing") + "\" to read.");
    std::ofstream(at("empty")).close();
    // An empty file is a failure, not a zero-length success, and leaves the block null.
    EXPECT_FALSE(readWholeFile(at("empty").c_str(), block, size, detail));
    EXPECT_EQ(detail, "The file: \"" + at("empty") + "\" is empty.");
    EXPECT_EQ(block, nullptr);

    // Zero, 255, a newline and a carriage return check that neither the write nor the read changes
    // any byte.
    const unsigned char data[] = {0, 1, 2, 255, '\n', 13};
    EXPECT_TRUE(writeWholeFile(at("data.bin").c_str(), data, sizeof data, detail));
    ASSERT_TRUE(readWholeFile(at("data.bin").c_str(), block, size, detail));
    EXPECT_EQ(std::vector<unsigned char>(block, block + size),
              std::vector<unsigned char>(data, data + sizeof data));
    // readWholeFile hands over an array allocated with new[], which the caller frees.
    delete[] block;

    // As with the read, a path ending in a slash with no data creates the folders and writes no
    // file.
    EXPECT_TRUE(writeWholeFile(at("x/y/").c_str(), nullptr, 0, detail));
    EXPECT_TRUE(fs::is_directory(at("x/y")));
    // Null data is refused for a file path even with a size of zero, while non-null data with a
    // size of zero writes an empty file.
    EXPECT_FALSE(writeWholeFile(at("x/y.txt").c_str(), nullptr, 0, detail));
    EXPECT_EQ(detail, "The memory data is NULL.");
    EXPECT_TRUE(writeWholeFile(at("zero.txt").c_str(), data, 0, detail));
    EXPECT_EQ(fs::file_size(at("zero.txt")), 0u);
    // Missing parent folders are not created for a file path, so the open fails and the detail
    // names the full path.
    EXPECT_FALSE(writeWholeFile(at("no/such/folder/f").c_str(), data, 1, detail));
    EXPECT_EQ(detail, "Unable open the file: \"" + at("no/such/folder/f") + "\" to write.");

    // A long path is never cut in the detail.
    std::string longPath = at(std::string(3000, 'p'));
    // The read of this 3000-character name fails, and the whole path must still appear in the
    // detail.
    EXPECT_FALSE(readWholeFile(longPath.c_str(), block, size, detail));
    EXPECT_NE(detail.find(longPath), std::string::npos);
}

TEST_F(FileUtilsTest, TemporaryFilesArePrivateAndOnlyInAFolderNoOtherUserMaySwapThemIn) {
    files::FileSystem& system = files::systemFileSystem();
    // The caller's value is kept so it can be put back, or the variable removed if it was unset.
    const char* old = std::getenv(kTemporaryFolderVariable);
    std::string saved = old ? old : "";
    fs::create_directories(at("open"));
    // perms::all gives every user write access and sets no sticky bit, so temporaryFolder must not
    // hand this folder out.
    fs::permissions(at("open"), fs::perms::all); // writable by all, no sticky bit
    setEnvironment(kTemporaryFolderVariable, at("open"));
    // Both folders are read before the variable is restored, so it differs from the caller's value
    // only for these two calls.
    std::string unsafe = system.temporaryFolder();
    setEnvironment(kTemporaryFolderVariable, dir_);
    std::string folder = system.temporaryFolder();
    if (old)
        setEnvironment(kTemporaryFolderVariable, saved);
    else
        unsetEnvironment(kTemporaryFolderVariable);
    // The open folder is not returned, while the test's own folder is returned as given.
    EXPECT_NE(unsafe, at("open"));
    EXPECT_EQ(folder, dir_.generic_string());

    std::string path, reason;
    std::unique_ptr<files::NewFile> file = system.createTemporary(folder, ".a.mel", path, reason);
    ASSERT_TRUE(file) << reason;
    EXPECT_EQ(fs::path(path).parent_path(), dir_);
    // rfind from position 0 tests that the file name starts with "~KX".
    EXPECT_EQ(fs::path(path).filename().generic_string().rfind("~KX", 0), 0u);
    // The last six characters must be the requested suffix.
    EXPECT_EQ(path.substr(path.size() - 6), ".a.mel");
    ASSERT_TRUE(file->append("x", 1) && file->commit());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Only the owner may read and write the committed file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An uncommitted temporary file goes with its object.
    std::string other;
    // The path is filled in even though the object is dropped uncommitted, and no file stays at
    // that path.
    system.createTemporary(folder, ".b.mel", other, reason).reset();
    EXPECT_FALSE(other.empty());
    EXPECT_FALSE(fs::exists(other));
}

// A script's temporary file comes from one exclusive create: "~KX" and six random characters,
// then the script's name, private to the owner; a name too long for any folder is refused and
// leaves nothing.
TEST_F(FileUtilsTest, PrivateTempFilesComeFromOneCreate) {
    files::FileSystem& system = files::fileSystem();
    std::string path, why, longPath, longWhy;
    std::unique_ptr<files::NewFile> file =
        system.createTemporary(dir_.generic_string(), ".a.mel", path, why);
    // The long name is asked for before the first file is checked, so the final count also shows
    // that the refused create left nothing behind.
    std::unique_ptr<files::NewFile> longFile = system.createTemporary(
        dir_.generic_string(), "." + std::string(300, 'n') + ".mel", longPath, longWhy);

    ASSERT_TRUE(file) << why;
    ASSERT_TRUE(file->append("x", 1) && file->commit());
    std::string name = fs::path(path).filename().generic_string();
    EXPECT_EQ(fs::path(path).parent_path(), dir_);
    // "~KX", six random characters and ".a.mel" make 3 + 6 + 6 = 15 characters.
    EXPECT_EQ(name.size(), std::string("~KX123456.a.mel").size());
    EXPECT_EQ(name.rfind("~KX", 0), 0u);
    // The suffix starts after the 3-character prefix and the 6 random characters, at index 9.
    EXPECT_EQ(name.substr(9), ".a.mel");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The one appended byte is in the file once commit has returned.
    EXPECT_EQ(st.st_size, 1);
    EXPECT_FALSE(longFile);
    EXPECT_FALSE(longWhy.empty());
    // Exactly one entry, the committed file, is in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}
