// Writing, listing and extracting zip archives with the Kestrix command, checked against
// Info-ZIP and Python's zipfile.
#include "KestrixFixture.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Runs a shell command with all output discarded and returns std::system's raw status; callers
// treat 0 as success.
int shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

} // namespace

// Each test starts with the Kestrix plug-in loaded and a source tree of three files: a short text
// file, a binary file holding zero bytes and 0xff, and a 20000-line text file two folders deep.
class ArchiveCommandTest : public KestrixFixture {
  protected:
    void SetUp() override {
        KestrixFixture::SetUp();
        loadPlugin("Kestrix");
        // Clearing after the plug-in loads means errors() later shows only what each test's own
        // commands reported.
        clearOutput();
        src_ = tempDir() / "src";
        writeFile(src_ / "a.txt", "alpha\n");
        // The explicit length 10 is required because the literal begins with a zero byte; without
        // it the string would be empty.
        writeFile(src_ / "sub" / "b.bin", std::string("\0\1\2binary\xff", 10));
        std::string big;
        for (int i = 0; i < 20000; ++i)
            big += "line " + std::to_string(i) + "\n";
        writeFile(src_ / "sub" / "deep" / "c.txt", big);
    }
    // Absolute path under the fixture's temporary folder, with forward slashes, ready to quote
    // into a Kestrix command.
    std::string p(const std::string& rel) const { return (tempDir() / rel).generic_string(); }
// GCC 12 at -O3 reports a false -Wrestrict inside std::string for "text" + std::string&&
// (GCC bug 105329); the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Builds and evaluates "Kestrix -archieve" with the quoted zip path followed by every quoted
    // object. The objects are given as pairs of source path and name inside the zip.
    hostsim::Value archive(const std::string& zip, const std::vector<std::string>& objects) {
        std::string text = "Kestrix -archieve " + quote(zip);
        for (const auto& o : objects)
            text += " " + quote(o);
        return eval(text + ";");
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    fs::path src_;
};

// Five pairs are archived: three files, the "sub/" folder as "emptyDir/", and a missing "x/"
// source as "noData". The written file must begin with 1024 zero bytes before the first local
// header signature, yet unzip and Python's zipfile must both accept it.
TEST_F(ArchiveCommandTest, WrittenArchivesStartWithReservedBytesAndPassStandardReaders) {
    std::string zip = p("out.zip");
    auto ok = archive(zip, {(src_ / "a.txt").generic_string(), "a.txt",
                            (src_ / "sub/b.bin").generic_string(), "sub/b.bin",
                            (src_ / "sub/deep/c.txt").generic_string(), "sub/deep/c.txt",
                            (src_ / "sub/").generic_string(), "emptyDir/",
                            (src_ / "x/").generic_string(), "noData"});
    EXPECT_TRUE(ok.truthy()) << outputText();
    std::string bytes = readFile(zip);
    ASSERT_GT(bytes.size(), 1024u);
    EXPECT_EQ(bytes.substr(0, 1024), std::string(1024, '\0'));
    EXPECT_EQ(bytes.substr(1024, 4), "PK\3\4");
    EXPECT_EQ(shell("unzip -t " + quote(zip)), 0);
    // Python exits 0 only if testzip finds no bad entry, a.txt carries the suite's comment, and
    // the large file is stored deflated.
    EXPECT_EQ(shell("python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                    "sys.exit(z.testzip() is not None or "
                    "z.getinfo('a.txt').comment != b'Kestrix suite archive' or "
                    "z.getinfo('sub/deep/c.txt').compress_type != 8)\" " +
                    quote(zip)),
              0);

    // The listing keeps the order in which the pairs were given, including the folder entry and
    // the data-less entry.
    auto names = eval("Kestrix -listArchieve " + quote(zip) + ";").asStringArray();
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/b.bin", "sub/deep/c.txt", "emptyDir/",
                                               "noData"}));
    // Extraction returns 1 on success. The folder entry becomes an empty directory, and "noData"
    // becomes a zero-length file.
    EXPECT_EQ(eval("Kestrix -unzipArchieve " + quote(zip) + " " + quote(p("x")) + ";").asInt(), 1);
    EXPECT_EQ(readFile(p("x/a.txt")), readFile(src_ / "a.txt"));
    EXPECT_EQ(readFile(p("x/sub/b.bin")), readFile(src_ / "sub/b.bin"));
    EXPECT_EQ(readFile(p("x/sub/deep/c.txt")), readFile(src_ / "sub/deep/c.txt"));
    EXPECT_TRUE(fs::is_directory(p("x/emptyDir")));
    EXPECT_EQ(fs::file_size(p("x/noData")), 0u);
    EXPECT_TRUE(errors().empty()) << outputText();
}

// Each malformed call returns false, reports the expected error line and creates no zip file.
TEST_F(ArchiveCommandTest, ArgumentErrors) {
    std::string a = (src_ / "a.txt").generic_string();
    EXPECT_FALSE(archive(p("d.zip"), {a, "C:/x/a.txt"}).truthy());
    EXPECT_EQ(errors().back(), errorLine("The fileFolder list you passed in, should be one "
                                         "fileFullpath comes with fileInZipPath.",
                                         365));
    EXPECT_FALSE(fs::exists(p("d.zip")));
    // A single object fails the item-count check before any file is opened.
    EXPECT_FALSE(archive(p("d.zip"), {a}).truthy());
    EXPECT_EQ(errors().back(), errorLine("Either the zip file string is empty or the files array "
                                         "to zip is less than 2 in item count.",
                                         333));
    EXPECT_FALSE(archive(p("no/such/folder/d.zip"), {a, "a.txt"}).truthy());
    EXPECT_EQ(errors().back(), errorLine("Error openning the package file.", 114));
    // Failing to open the package in a missing folder must not create any part of that folder.
    EXPECT_FALSE(fs::exists(p("no")));

    // A third object is ignored.
    EXPECT_TRUE(archive(p("three.zip"), {a, "a.txt", a}).truthy());
    // Only the first pair appears, so the unpaired third object added nothing.
    EXPECT_EQ(eval("Kestrix -ls " + quote(p("three.zip")) + ";").asStringArray(),
              std::vector<std::string>{"a.txt"});

    clearOutput();
    // run returns false on failure. An empty zip name and a missing zip each report exactly one
    // error line.
    EXPECT_FALSE(run("Kestrix -ls \"\";"));
    EXPECT_EQ(errors(), std::vector<std::string>{errorLine("The zip file string is empty .", 213)});
    clearOutput();
    EXPECT_FALSE(run("Kestrix -ls " + quote(p("missing.zip")) + ";"));
    EXPECT_EQ(errors(),
              std::vector<std::string>{errorLine("Error openning the package file.", 114)});
    EXPECT_FALSE(run("Kestrix -uz \"\" " + quote(p("o")) + ";"));
}

// r.zip is first written successfully. Three failing archive calls to the same path (a refused
// name after an accepted pair, a missing source, a name with "..") must each report one error and
// leave its bytes unchanged.
TEST_F(ArchiveCommandTest, FailedArchiveLeavesTheFileAtTheZipPathAsItWas) {
    std::string zip = p("r.zip");
    std::string a = (src_ / "a.txt").generic_string();
    ASSERT_TRUE(archive(zip, {a, "old1.txt", a, "old2.txt"}).truthy());
    const std::string before = readFile(zip);
    const std::vector<std::vector<std::string>> failing = {
        {a, "new.txt", a, "bad\\name.txt", a, "after.txt"}, // refused name after a good pair
        {p("does/not/exist.txt"), "x.txt"},                 // missing source
        {a, "new.txt", a, "../up.txt"},                     // name climbing out
    };
    for (const auto& objects : failing) {
        clearOutput();
        EXPECT_FALSE(archive(zip, objects).truthy()) << objects[1];
        EXPECT_EQ(errors(),
                  std::vector<std::string>{errorLine("Error on zipping multiple files.", 381)});
        EXPECT_EQ(readFile(zip), before) << objects[1];
    }
    // Without an earlier file nothing is left at all, and no new file stays behind anywhere.
    EXPECT_FALSE(archive(p("fresh.zip"), {p("does/not/exist.txt"), "x.txt"}).truthy());
    EXPECT_FALSE(fs::exists(p("fresh.zip")));
    // The temporary folder must list exactly what the fixture and this test created before, so no
    // partial or temporary archive remains.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tempDir()))
        left.push_back(e.path().filename().generic_string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"plug", "r.zip", "src", "tmp"}));
}

// Run from the temporary folder with relative names, so the source and the zip path are the same
// file. The result shows its text was read before the file was replaced by the archive.
TEST_F(ArchiveCommandTest, ArchivingAFileOntoItselfKeepsItsText) {
    writeFile(p("self.txt"), "precious text\n");
    fs::path saved = fs::current_path();
    fs::current_path(tempDir());
    hostsim::Value written = eval("Kestrix -arh \"self.txt\" \"self.txt\" \"self.txt\";");
    // The working directory is process-wide, so it is restored straight after the command and
    // before any assertion.
    fs::current_path(saved);
    EXPECT_TRUE(written.truthy()) << outputText();
    // The file became the archive asked for, holding the text it had.
    EXPECT_EQ(eval("Kestrix -ls " + quote(p("self.txt")) + ";").asStringArray(),
              std::vector<std::string>{"self.txt"});
    EXPECT_EQ(eval("Kestrix -uz " + quote(p("self.txt")) + " " + quote(p("back")) + ";").asInt(),
              1);
    EXPECT_EQ(readFile(p("back/self.txt")), "precious text\n");
}

// Each name gets its own zip. A refused name therefore shows as exactly one error and no zip file,
// and an accepted one as a zip listing that name alone.
TEST_F(ArchiveCommandTest, InZipNamesTheWriterTakesOrRefuses) {
    struct Case {
        const char* name;
        bool written;
    };
    // Refused: an empty name, a leading "/", a "\\" or a ":" anywhere, a ".." part.
    const Case cases[] = {{"", false},          {"sub/ok.txt", true},  {"a..b/..c.txt", true},
                          {"/abs.txt", false},  {"ab:c.txt", false},   {"x\\y.txt", false},
                          {"../up.txt", false}, {"a/../b.txt", false}, {"a/..", false},
                          {"..", false},        {"sub/../../x", false}};
    std::string a = (src_ / "a.txt").generic_string();
    int n = 0;
    for (const auto& c : cases) {
        // The names run names0.zip, names1.zip and so on, so no case sees a file left by another.
        std::string zip = p("names" + std::to_string(n++) + ".zip");
        clearOutput();
        EXPECT_EQ(archive(zip, {a, c.name}).truthy(), c.written) << "\"" << c.name << "\"";
        EXPECT_EQ(errors(), c.written ? std::vector<std::string>{}
                                      : std::vector<std::string>{errorLine(
                                            "Error on zipping multiple files.", 381)})
            << "\"" << c.name << "\"";
        EXPECT_EQ(fs::exists(zip), c.written) << "\"" << c.name << "\"";
        if (c.written) {
            EXPECT_EQ(eval("Kestrix -ls " + quote(zip) + ";").asStringArray(),
                      std::vector<std::string>{c.name});
        }
    }
}

// Info-ZIP with -r also records the folder entries "sub/" and "sub/deep/". Its entry order is not
// fixed, so the listing is sorted before comparing.
TEST_F(ArchiveCommandTest, InfoZipArchivesAreListedAndExtracted) {
    ASSERT_EQ(shell("cd " + quote(src_) + " && zip -9 -r " + quote(p("info.zip")) + " ."), 0);
    auto names = eval("Kestrix -ls " + quote(p("info.zip")) + ";").asStringArray();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/", "sub/b.bin", "sub/deep/",
                                               "sub/deep/c.txt"}));
    EXPECT_EQ(eval("Kestrix -uz " + quote(p("info.zip")) + " " + quote(p("all/")) + ";").asInt(),
              1);
    EXPECT_EQ(readFile(p("all/sub/deep/c.txt")), readFile(src_ / "sub/deep/c.txt"));
    EXPECT_EQ(readFile(p("all/sub/b.bin")), readFile(src_ / "sub/b.bin"));

    // Named entries: empty names skipped, letter case ignored in the lookup.
    EXPECT_EQ(eval("Kestrix -uz " + quote(p("info.zip")) + " " + quote(p("some")) +
                   " \"A.TXT\" \"\" \"sub/b.bin\";")
                  .asInt(),
              1);
    // "A.TXT" matched the entry "a.txt", but the file is written under the name as it was asked
    // for.
    EXPECT_EQ(readFile(p("some/A.TXT")), "alpha\n");
    EXPECT_EQ(readFile(p("some/sub/b.bin")), readFile(src_ / "sub/b.bin"));
    // Only the named entries are written, so the deeper folder is never created.
    EXPECT_FALSE(fs::exists(p("some/sub/deep")));

    clearOutput();
    // A name absent from the archive fails with a different error than a damaged archive. Its
    // parent folder "none/missing" is still created, and the pushed result is 0.
    EXPECT_FALSE(run("Kestrix -uz " + quote(p("info.zip")) + " " + quote(p("none")) +
                     " \"missing/x.txt\";"));
    EXPECT_EQ(errors(),
              std::vector<std::string>{errorLine("Error on unzipping multiple files.", 306)});
    EXPECT_TRUE(fs::is_directory(p("none/missing")));
    EXPECT_EQ(host().popResult().asInt(), 0);
}

// Python writes one ordinary entry and two whose names climb out of the target or are absolute.
// Extracting everything must fail and write neither outside the target.
TEST_F(ArchiveCommandTest, ZipSlipEntriesExtractNothingOutsideTheTarget) {
    std::string zip = p("slip.zip");
    ASSERT_EQ(shell("python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1],'w'); "
                    "z.writestr('fine.txt','fine'); z.writestr('../escaped.txt','bad'); "
                    "z.writestr('/abs.txt','bad'); z.close()\" " +
                    quote(zip)),
              0);
    fs::create_directories(p("target"));
    EXPECT_FALSE(run("Kestrix -uz " + quote(zip) + " " + quote(p("target/inner")) + ";"));
    EXPECT_EQ(errors().back(), errorLine("Error on unzipping multiple files.", 316));
    EXPECT_FALSE(fs::exists(p("target/escaped.txt")));
    EXPECT_FALSE(fs::exists("/abs.txt"));
    for (const char* name :
         {"../escaped.txt", "sub/../../escaped.txt", "C:/escaped.txt", "/abs.txt"}) {
        clearOutput();
        EXPECT_FALSE(run("Kestrix -uz " + quote(zip) + " " + quote(p("target/inner")) + " " +
                         quote(std::string(name)) + ";"))
            << name;
        EXPECT_EQ(errors().back(), errorLine("Error on unzipping multiple files.", 306));
    }
    EXPECT_FALSE(fs::exists(p("target/escaped.txt")));
    EXPECT_FALSE(fs::exists(p("escaped.txt")));
}

// A symlink planted at the output path must end up replaced by a regular file, while the file it
// pointed to keeps its text.
TEST_F(ArchiveCommandTest, ExtractionReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    std::string zip = p("l.zip");
    ASSERT_TRUE(archive(zip, {(src_ / "a.txt").generic_string(), "a.txt"}).truthy());
    writeFile(p("victim.txt"), "not yours\n");
    // Every entry, and the named entry.
    for (const std::string names : {"", " \"a.txt\""}) {
        fs::remove_all(p("out"));
        fs::create_directories(p("out"));
        fs::create_symlink(p("victim.txt"), p("out/a.txt"));
        EXPECT_EQ(eval("Kestrix -uz " + quote(zip) + " " + quote(p("out")) + names + ";").asInt(),
                  1);
        EXPECT_FALSE(fs::is_symlink(p("out/a.txt")));
        EXPECT_EQ(readFile(p("out/a.txt")), "alpha\n");
        EXPECT_EQ(readFile(p("victim.txt")), "not yours\n");
    }
}

// A link at the archive path keeps pointing where it did: the file it leads to (through a
// relative link and a linked folder here) gets the archive. A link that leads nowhere is
// replaced by the archive.
TEST_F(ArchiveCommandTest, ArchiveAtALinkReplacesTheFileTheLinkLeadsTo) {
    fs::create_directories(p("real"));
    fs::create_directory_symlink("real", p("folderLink"));
    writeFile(p("real/target.zip"), "old\n");
    // A relative link resolved from the temporary folder through folderLink to real/target.zip;
    // the next link points to a path that does not exist.
    fs::create_symlink("folderLink/target.zip", p("link.zip"));
    fs::create_symlink("nowhere/none.zip", p("dangling.zip"));
    for (const char* name : {"link.zip", "dangling.zip"})
        ASSERT_TRUE(archive(p(name), {(src_ / "a.txt").string(), "a.txt"}).truthy())
            << name << outputText();
    EXPECT_TRUE(fs::is_symlink(p("link.zip")));
    EXPECT_EQ(fs::read_symlink(p("link.zip")), "folderLink/target.zip");
    EXPECT_EQ(fs::read_symlink(p("folderLink")), "real");
    // The file reached through both links now holds an archive, seen from its 1024 leading zero
    // bytes, while each link keeps its text.
    EXPECT_EQ(readFile(p("real/target.zip")).substr(0, 1024), std::string(1024, '\0'));
    // The dangling link is replaced by a regular file holding the archive.
    EXPECT_FALSE(fs::is_symlink(p("dangling.zip")));
    EXPECT_EQ(eval("Kestrix -listArchieve " + quote(p("link.zip")) + ";").asStringArray(),
              std::vector<std::string>{"a.txt"});
    EXPECT_EQ(eval("Kestrix -listArchieve " + quote(p("dangling.zip")) + ";").asStringArray(),
              std::vector<std::string>{"a.txt"});
}

// damage.py writes two deflated entries, then patches bad.txt in both headers so every reader sees
// the same wrong value. It changes the CRC (local offset 14, central 16) or raises or lowers the
// uncompressed size (local 22, central 24).
TEST_F(ArchiveCommandTest, DamagedEntriesLeaveNothingBehindAndKeepTheOldFile) {
    // good.txt, then bad.txt whose stored checksum or sizes (local and central headers alike)
    // do not match its data.
    writeFile(p("damage.py"), R"(import sys, struct, zipfile
path, kind = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('good.txt', 'good\n')
    z.writestr('bad.txt', 'bad data ' * 200)
b = bytearray(open(path, 'rb').read())
local = zipfile.ZipFile(path).getinfo('bad.txt').header_offset
central = b.rfind(b'PK\x01\x02')
def patch(at, delta):
    v = struct.unpack_from('<I', b, at)[0]
    struct.pack_into('<I', b, at, v + delta)
if kind == 'crc':
    patch(local + 14, 1); patch(central + 16, 1)
elif kind == 'bigger':
    patch(local + 22, 1000); patch(central + 24, 1000)
else:
    patch(local + 22, -10); patch(central + 24, -10)
open(path, 'wb').write(b)
)");
    // For every damage kind, extracting everything and extracting bad.txt alone must both fail. An
    // existing bad.txt keeps its old text, and only full extraction writes good.txt.
    for (const char* kind : {"crc", "bigger", "smaller"}) {
        std::string zip = p(std::string(kind) + ".zip");
        ASSERT_EQ(shell("python3 " + quote(p("damage.py")) + " " + quote(zip) + " " + kind), 0);
        for (bool named : {false, true}) {
            fs::remove_all(p("out"));
            writeFile(p("out/bad.txt"), "the old file\n");
            clearOutput();
            EXPECT_FALSE(run("Kestrix -uz " + quote(zip) + " " + quote(p("out")) +
                             (named ? " \"bad.txt\";" : ";")))
                << kind;
            // Named and full extraction report the same message with different codes.
            EXPECT_EQ(errors(), std::vector<std::string>{errorLine(
                                    "Error on unzipping multiple files.", named ? 306 : 316)})
                << kind;
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator(p("out")))
                left.push_back(e.path().filename().generic_string());
            std::sort(left.begin(), left.end());
            const std::vector<std::string> expected =
                named ? std::vector<std::string>{"bad.txt"}
                      : std::vector<std::string>{"bad.txt", "good.txt"};
            EXPECT_EQ(left, expected) << kind;
            EXPECT_EQ(readFile(p("out/bad.txt")), "the old file\n") << kind;
        }
        // Nothing at all is left of a damaged entry that had no file before.
        fs::remove_all(p("out"));
        EXPECT_FALSE(run("Kestrix -uz " + quote(zip) + " " + quote(p("out")) + " \"bad.txt\";"));
        EXPECT_TRUE(fs::is_empty(p("out"))) << kind;
    }
}

// 20u << 20 is 20971520 bytes. The loop appends lines until the text reaches at least that size.
TEST_F(ArchiveCommandTest, LargeSourcesAreReadAtFinalizeAndStoredLikeSmallOnes) {
    // Sources beyond what is held in memory are read from their files when the archive is
    // finalized; their entries must not differ in kind from those of small files.
    std::string big;
    big.reserve(20u << 20);
    for (int i = 0; big.size() < (20u << 20); ++i)
        big += "key " + std::to_string(i) + " value " + std::to_string(i * 7) + "\n";
    writeFile(p("big.txt"), big);
    std::string zip = p("big.zip");
    ASSERT_TRUE(archive(zip, {p("big.txt"), "big.txt", (src_ / "a.txt").generic_string(), "a.txt"})
                    .truthy())
        << outputText();
    // Both entries must carry the same external attributes value, the deflate method and the suite
    // comment. This shows the large file's entry is built like the small one's.
    EXPECT_EQ(shell("python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                    "i=[z.getinfo(n) for n in ('big.txt','a.txt')]; "
                    "sys.exit(z.testzip() is not None or "
                    "any(x.external_attr != 0x81b60000 or x.compress_type != 8 or "
                    "x.comment != b'Kestrix suite archive' for x in i))\" " +
                    quote(zip)),
              0);
    EXPECT_EQ(eval("Kestrix -uz " + quote(zip) + " " + quote(p("back")) + ";").asInt(), 1);
    // EXPECT_TRUE with == keeps a failure from printing both 20 MB strings.
    EXPECT_TRUE(readFile(p("back/big.txt")) == big);
    EXPECT_EQ(readFile(p("back/a.txt")), "alpha\n");
}
