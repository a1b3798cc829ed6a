// Every fixed text the Kestrix plug-in shows, and the failure details its archive and file
// operations give, byte for byte. The spellings ("openning", "plugin-ins", "is empty .") and the
// line numbers are what the suite's scripts match on: a "corrected" text must fail here.
#include "KestrixFixture.h"

#include "EntryFile.h"
#include "FileUtils.h"
#include "ZipArchive.h"

#include <functional>

namespace fs = std::filesystem;

namespace {

// State of the package file when the command runs: written and loaded, removed, or replaced by
// bytes that form no archive.
enum class Package { Good, Missing, NotAnArchive };

// One command and every line it must leave, each list compared whole and in order.
struct ShownCase {
    const char* name;
    Package package;
    const char* command; // "%T" stands for the test's folder, "%P" for the plug-in's folder
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    // The reason of a failure, shown before its error line.
    std::vector<std::string> warnings = {};
};

// Same replacement as the one used with "%T" alone: the search resumes after the inserted text, so
// a folder path that holds "%T" or "%P" is not replaced again.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The whole error lines, written out rather than built, so that their frame is pinned too.
const ShownCase shownCases[] = {
    {"NoFlag", Package::Good, "Kestrix \"x\";", {"Invalid flag: x"}, {}},
    {"EmptyZipPath",
     Package::Good,
     "Kestrix -listArchieve \"\";",
     {"[Kestrix] The zip file string is empty .  @ [File: .\\KestrixCmd Line:213]"},
     {}},
    {"ArchiveNotOpened",
     Package::Good,
     "Kestrix -listArchieve \"%T/none.zip\";",
     {"[Kestrix] Error openning the package file.  @ [File: .\\KestrixCmd Line:114]"},
     {},
     {"[Kestrix] The archive: \"%T/none.zip\" can't be read (No such file)."}},
    {"TooFewObjects",
     Package::Good,
     "Kestrix -archieve \"%T/o.zip\" \"%T/files/a.txt\";",
     {"[Kestrix] Either the zip file string is empty or the files array to zip is less than 2 "
      "in item count.  @ [File: .\\KestrixCmd Line:333]"},
     {}},
    {"NoPairLeft",
     Package::Good,
     "Kestrix -archieve \"%T/o.zip\" \"%T/files/a.txt\" \"C:/x/a.txt\";",
     {"[Kestrix] The fileFolder list you passed in, should be one fileFullpath comes with "
      "fileInZipPath.  @ [File: .\\KestrixCmd Line:365]"},
     {}},
    {"AddingFailed",
     Package::Good,
     "Kestrix -archieve \"%T/o.zip\" \"%T/files/none.txt\" \"n.txt\";",
     {"[Kestrix] Error on zipping multiple files.  @ [File: .\\KestrixCmd Line:381]"},
     {},
     {"[Kestrix] The file: \"%T/files/none.txt\" can't be added as \"n.txt\" (No such file "
      "or directory)."}},
    {"NamedEntryMissing",
     Package::Good,
     "Kestrix -unzipArchieve \"%T/good.zip\" \"%T/out\" \"none.txt\";",
     {"[Kestrix] Error on unzipping multiple files.  @ [File: .\\KestrixCmd Line:306]"},
     {},
     {"[Kestrix] The entry name: \"none.txt\" is not in the archive; it was not extracted."}},
    {"NothingToExtract",
     Package::Good,
     "Kestrix -unzipArchieve \"%T/empty.zip\" \"%T/out\";",
     {"[Kestrix] Error on unzipping multiple files.  @ [File: .\\KestrixCmd Line:316]"},
     {},
     {"[Kestrix] The zip file is empty"}},
    {"ScriptNotInPackage",
     Package::Good,
     "Kestrix -loadScript \"none.mel\" \"\";",
     {"[Kestrix] Error unpacking a script:   @ [File: .\\KestrixCmd Line:758]"},
     {}},
    {"PackageMissingOnLookup",
     Package::Missing,
     "Kestrix -hasScript \"a.mel\";",
     {"[Kestrix] Is the Kestrix_Data.bin missing in the plugin-ins folder? It can't be read to "
      "memory. Error: Unable open the file: \"%P/Kestrix_Data.bin\" to read.  @ [File: "
      ".\\KestrixCmd Line:186]",
      "[Kestrix] Error loading Kestrix scripts.  @ [File: .\\KestrixCmd Line:707]"},
     {}},
    {"PackageMissingOnRefresh",
     Package::Missing,
     "Kestrix -refresh;",
     {"[Kestrix] Is the Kestrix_Data.bin missing in the plugin-ins folder? It can't be read to "
      "memory. Error: Unable open the file: \"%P/Kestrix_Data.bin\" to read.  @ [File: "
      ".\\KestrixCmd Line:186]"},
     {"Unable to reload Kestrix package."}},
    {"PackageNotAnArchive",
     Package::NotAnArchive,
     "Kestrix -loadScript \"a.mel\" \"\";",
     {"[Kestrix] Is the Kestrix_Data.bin missing in the plugin-ins folder? It can't be opened.  "
      "@ [File: .\\KestrixCmd Line:199]",
      "[Kestrix] Error loading Kestrix scripts.  @ [File: .\\KestrixCmd Line:740]"},
     {}},
    {"RefreshReport",
     Package::Good,
     "Kestrix -loadScript \"a.mel\" \"\"; Kestrix -refresh;",
     {"[Kestrix] Error unpacking a script:   @ [File: .\\KestrixCmd Line:758]"},
     {"[Kestrix] Script Refreshing Report:----------------\n"
      "[Kestrix] Successfully Refreshed script: a.mel\n"
      "[Kestrix] Failed to refresh script: b.mel\n"
      "-------------------------------------------------"}},
};

// Instantiated once per entry of shownCases.
class ShownTextsTest : public KestrixFixture, public testing::WithParamInterface<ShownCase> {};
// Fixture for the tests that take no case parameter.
class KestrixTextsTest : public KestrixFixture {};

// Prints a case by its name in googletest output.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

TEST_P(ShownTextsTest, AreShownByteForByte) {
    const ShownCase& c = GetParam();
    // b() is known to the host, but the package has b.mel only in a sub-folder, so its refresh
    // fails.
    writePackage({{"scripts/a.mel", "global proc a() {}\nprint \"a sourced\\n\";\n"},
                  {"scripts/sub/b.mel", "global proc b() {}\nprint \"b sourced\\n\";\n"}});
    // Defines b() in the host so the refresh tries b.mel, which fails because it lies under sub/.
    ASSERT_OK(run("global proc b() {}"));
    ASSERT_OK(loadCopy());
    // files/a.txt exists for the archive cases; files/none.txt deliberately does not.
    fs::create_directories(tempDir() / "files");
    writeFile(tempDir() / "files" / "a.txt", "a");
    std::string detail;
    // good.zip holds one entry, a.txt, and empty.zip holds none; the unzip cases read them.
    ZipArchive good;
    ASSERT_TRUE(good.openForWriting((tempDir() / "good.zip").generic_string(), detail)) << detail;
    ASSERT_TRUE(
        good.addEntryBytes("a.txt", reinterpret_cast<const unsigned char*>("a"), 1, detail));
    ASSERT_TRUE(good.close(detail)) << detail;
    ZipArchive empty;
    ASSERT_TRUE(empty.openForWriting((tempDir() / "empty.zip").generic_string(), detail)) << detail;
    ASSERT_TRUE(empty.close(detail)) << detail;
    if (c.package == Package::Missing)
        fs::remove(packagePath());
    else if (c.package == Package::NotAnArchive)
        writeFile(packagePath(), std::string(2000, 'x'));
    if (c.package != Package::Good) // a refresh makes the plug-in read the file again
        run("Kestrix -refresh;");
    clearOutput();

    // The plug-in shows the canonical plug-in folder, so %P is filled with that path.
    const std::string plugFolder = fs::canonical(pluginFolder()).generic_string();
    auto fill = [&](std::string text) {
        return replaceAll(replaceAll(text, "%T", tempDir().generic_string()), "%P", plugFolder);
    };
    // The command and all expected lines are filled the same way, then errors, infos and warnings
    // must each match exactly.
    run(fill(c.command));
    std::vector<std::string> expectedErrors, expectedInfos, expectedWarnings;
    for (const auto& e : c.errors)
        expectedErrors.push_back(fill(e));
    for (const auto& i : c.infos)
        expectedInfos.push_back(fill(i));
    for (const auto& w : c.warnings)
        expectedWarnings.push_back(fill(w));
    EXPECT_EQ(errors(), expectedErrors);
    EXPECT_EQ(infos(), expectedInfos);
    EXPECT_EQ(warnings(), expectedWarnings);
}

INSTANTIATE_TEST_SUITE_P(Kestrix, ShownTextsTest, testing::ValuesIn(shownCases),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KestrixTextsTest, LoadTextsAreShownByteForByte) {
    writePackage({{"scripts/a.mel", "global proc a() {}\n"}});
    ASSERT_OK(loadCopy());
    // Loading with a package shows exactly these two info lines.
    EXPECT_EQ(infos(), (std::vector<std::string>{
                           "==================================== Kestrix Pro Load Info Start "
                           "===================================",
                           "[Kestrix] Kestrix Pro suite loader, by the Kestrix team."}));
    // Unloaded so the next loadCopy loads the plug-in anew, this time without a package.
    ASSERT_OK(host().unloadPlugin("Kestrix"));

    fs::remove(packagePath());
    clearOutput();
    // Loading without a package fails and says so in the output.
    EXPECT_FALSE(loadCopy());
    EXPECT_NE(outputText().find("[Kestrix] Error open the data package :("), std::string::npos)
        << outputText();
}

// The failure details of the archive and file operations. The command does not show them (but
// for the package read and script unpack lines above); they are kept as the suite wrote them.
TEST_F(KestrixTextsTest, OperationDetailsReadByteForByte) {
    const std::string t = tempDir().generic_string();
    fs::create_directories(tempDir() / "folder");
    writeFile(tempDir() / "empty.txt", "");
    std::string zipPath = t + "/good.zip";
    {
        // Each archive is written and closed in its own scope before the cases read it.
        std::string detail;
        ZipArchive good;
        ASSERT_TRUE(good.openForWriting(zipPath, detail)) << detail;
        ASSERT_TRUE(
            good.addEntryBytes("a.txt", reinterpret_cast<const unsigned char*>("a"), 1, detail));
        ASSERT_TRUE(good.close(detail)) << detail;
    }
    std::string emptyZip = t + "/empty.zip";
    {
        std::string detail;
        ZipArchive empty;
        ASSERT_TRUE(empty.openForWriting(emptyZip, detail)) << detail;
        ASSERT_TRUE(empty.close(detail)) << detail;
    }
    using Operation = std::function<bool(std::string & detail)>;
    // Builds an operation that opens path for reading, runs op on it and closes it. Open and close
    // details go to ignored, so only op's detail is compared; a failed open returns true, making
    // EXPECT_FALSE report the case.
    auto reading = [](const std::string& path, auto op) -> Operation {
        return [path, op](std::string& detail) {
            ZipArchive archive;
            std::string ignored;
            if (!archive.openForReading(path, ignored))
                return true; // shows up as a wrong detail
            bool ok = op(archive, detail);
            archive.close(ignored);
            return ok;
        };
    };
    // Each case pairs an operation that must fail with the exact detail it must leave.
    const struct {
        const char* name;
        Operation operation;
        std::string detail;
    } cases[] = {
        {"init from memory",
         [](std::string& d) {
             ZipArchive a;
             // 37 is the string's length, so the whole text is passed and rejected as no archive.
             return a.initFromMemory("not an archive at all, not even close", 37, d);
         },
         "Error init mz_zip_archive from package memory block."},
        {"entry without name", [](std::string& d) { return ZipArchive::hasEntry(nullptr, "", d); },
         "The searching script name should not be empty."},
        {"entry without package",
         [](std::string& d) { return ZipArchive::hasEntry(nullptr, "a.mel", d); },
         "The package is not loaded beforehand."},
        {"open",
         [&](std::string& d) {
             ZipArchive a;
             return a.openForReading(t + "/none.zip", d);
         },
         "The archive: \"" + t + "/none.zip\" can't be read (No such file)."},
        {"list without archive",
         [](std::string& d) {
             std::vector<std::string> names;
             return ZipArchive::listEntries(nullptr, names, d);
         },
         "The mz_zip_archive pointer is NULL."},
        {"list while not reading",
         [](std::string& d) {
             // A default ZipArchive was never opened, so listing reports it as not opened for
             // reading.
             ZipArchive a;
             std::vector<std::string> names;
             return ZipArchive::listEntries(&a, names, d);
         },
         "The mz_zip_archive was not opened for read."},
        {"extract entry",
         reading(zipPath,
                 [&](ZipArchive& a, std::string& d) {
                     return a.extractEntry("none.txt", t + "/out", d);
                 }),
         "The entry name: \"none.txt\" is not in the archive; it was not extracted."},
        {"extract all",
         reading(emptyZip,
                 [&](ZipArchive& a, std::string& d) { return a.extractAll(t + "/out", d); }),
         "The zip file is empty"},
        {"extract listed",
         reading(zipPath,
                 [&](ZipArchive& a, std::string& d) { return a.extractListed({}, t + "/out", d); }),
         "The target file path array or the file path in zip array parameter is empty"},
        {"add nothing",
         [&](std::string& d) {
             ZipArchive a;
             std::string ignored;
             a.openForWriting(t + "/w.zip", ignored);
             // Empty source and name lists are refused as empty parameters.
             bool ok = a.addFiles({}, {}, d);
             a.close(ignored);
             return ok;
         },
         "The source file path array or the file path in zip array parameter is empty"},
        {"add missing file",
         [&](std::string& d) {
             ZipArchive a;
             std::string ignored;
             a.openForWriting(t + "/w.zip", ignored);
             bool ok = a.addFiles({t + "/none.txt"}, {"n.txt"}, d);
             a.close(ignored);
             return ok;
         },
         "The file: \"" + t +
             "/none.txt\" can't be added as \"n.txt\" (No such file or "
             "directory)."},
        {"package read word",
         [](std::string& d) {
             // block and size are outputs; the word "NotTheWord" is refused with the access
             // detail.
             unsigned char* block = nullptr;
             uint64_t size = 0;
             return readPackage("x", block, size, "NotTheWord", d);
         },
         "You have no access to read the package to memory!"},
        {"entry write word",
         [&](std::string& d) {
             return writeEntryFile((t + "/e.mel").c_str(), nullptr, 0, "NotTheWord", d);
         },
         "You have no access to write the source from memory!"},
        {"read missing file",
         [&](std::string& d) {
             unsigned char* block = nullptr;
             uint64_t size = 0;
             return readWholeFile((t + "/none.txt").c_str(), block, size, d);
         },
         "Unable open the file: \"" + t + "/none.txt\" to read."},
        {"read empty file",
         [&](std::string& d) {
             unsigned char* block = nullptr;
             uint64_t size = 0;
             // The block is freed in case the read allocated it; delete[] on the initial nullptr
             // is harmless.
             bool ok = readWholeFile((t + "/empty.txt").c_str(), block, size, d);
             delete[] block;
             return ok;
         },
         "The file: \"" + t + "/empty.txt\" is empty."},
        {"write no data",
         [&](std::string& d) { return writeWholeFile((t + "/w.txt").c_str(), nullptr, 0, d); },
         "The memory data is NULL."},
        {"write into a folder",
         [&](std::string& d) {
             const unsigned char byte = 'x';
             // The path is a folder, so opening it to write fails.
             return writeWholeFile((t + "/folder").c_str(), &byte, 1, d);
         },
         "Unable open the file: \"" + t + "/folder\" to write."},
        {"make no folder", [](std::string& d) { return makeDir("", d); },
         "The dir parameter is empty."},
    };
    // detail is fresh for each case, so one case's message can't carry over into the next
    // comparison.
    for (const auto& c : cases) {
        std::string detail;
        EXPECT_FALSE(c.operation(detail)) << c.name;
        EXPECT_EQ(detail, c.detail) << c.name;
    }
}
