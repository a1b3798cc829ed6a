// Writing, listing and extracting zip archives with the Kestrix command, checked against
// Info-ZIP and Python's zipfile.
#include "KestrixFixture.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

int shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

} // namespace

class ArchiveCommandTest : public KestrixFixture {
  protected:
    void SetUp() override {
        KestrixFixture::SetUp();
        loadPlugin("Kestrix");
        clearOutput();
        src_ = tempDir() / "src";
        writeFile(src_ / "a.txt", "alpha\n");
        writeFile(src_ / "sub" / "b.bin", std::string("\0\1\2binary\xff", 10));
        std::string big;
        for (int i = 0; i < 20000; ++i)
            big += "line " + std::to_string(i) + "\n";
        writeFile(src_ / "sub" / "deep" / "c.txt", big);
    }
    std::string p(const std::string& rel) const { return (tempDir() / rel).string(); }
    hostsim::Value archive(const std::string& zip, const std::vector<std::string>& objects) {
        std::string text = "Kestrix -archieve " + quote(zip);
        for (const auto& o : objects)
            text += " " + quote(o);
        return eval(text + ";");
    }
    fs::path src_;
};

TEST_F(ArchiveCommandTest, WrittenArchivesStartWithReservedBytesAndPassStandardReaders) {
    std::string zip = p("out.zip");
    auto ok =
        archive(zip, {(src_ / "a.txt").string(), "a.txt", (src_ / "sub/b.bin").string(),
                      "sub/b.bin", (src_ / "sub/deep/c.txt").string(), "sub/deep/c.txt",
                      (src_ / "sub/").string(), "emptyDir/", (src_ / "x/").string(), "noData"});
    EXPECT_TRUE(ok.truthy()) << outputText();
    std::string bytes = readFile(zip);
    ASSERT_GT(bytes.size(), 1024u);
    EXPECT_EQ(bytes.substr(0, 1024), std::string(1024, '\0'));
    EXPECT_EQ(bytes.substr(1024, 4), "PK\3\4");
    EXPECT_EQ(shell("unzip -t " + quote(zip)), 0);
    EXPECT_EQ(shell("python3 -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                    "sys.exit(z.testzip() is not None or "
                    "z.getinfo('a.txt').comment != b'Kestrix suite archive' or "
                    "z.getinfo('sub/deep/c.txt').compress_type != 8)\" " +
                    quote(zip)),
              0);

    auto names = eval("Kestrix -listArchieve " + quote(zip) + ";").asStringArray();
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/b.bin", "sub/deep/c.txt", "emptyDir/",
                                               "noData"}));
    EXPECT_EQ(eval("Kestrix -unzipArchieve " + quote(zip) + " " + quote(p("x")) + ";").asInt(), 1);
    EXPECT_EQ(readFile(p("x/a.txt")), readFile(src_ / "a.txt"));
    EXPECT_EQ(readFile(p("x/sub/b.bin")), readFile(src_ / "sub/b.bin"));
    EXPECT_EQ(readFile(p("x/sub/deep/c.txt")), readFile(src_ / "sub/deep/c.txt"));
    EXPECT_TRUE(fs::is_directory(p("x/emptyDir")));
    EXPECT_EQ(fs::file_size(p("x/noData")), 0u);
    EXPECT_TRUE(errors().empty()) << outputText();
}

TEST_F(ArchiveCommandTest, ArgumentErrors) {
    std::string a = (src_ / "a.txt").string();
    EXPECT_FALSE(archive(p("d.zip"), {a, "C:/x/a.txt"}).truthy());
    EXPECT_EQ(errors().back(), errorLine("The fileFolder list you passed in, should be one "
                                         "fileFullpath comes with fileInZipPath.",
                                         365));
    EXPECT_FALSE(fs::exists(p("d.zip")));
    EXPECT_FALSE(archive(p("d.zip"), {a}).truthy());
    EXPECT_EQ(errors().back(), errorLine("Either the zip file string is empty or the files array "
                                         "to zip is less than 2 in item count.",
                                         333));
    EXPECT_FALSE(archive(p("no/such/folder/d.zip"), {a, "a.txt"}).truthy());
    EXPECT_EQ(errors().back(), errorLine("Error openning the package file.", 114));
    EXPECT_FALSE(fs::exists(p("no")));

    // A third object is ignored.
    EXPECT_TRUE(archive(p("three.zip"), {a, "a.txt", a}).truthy());
    EXPECT_EQ(eval("Kestrix -ls " + quote(p("three.zip")) + ";").asStringArray(),
              std::vector<std::string>{"a.txt"});

    clearOutput();
    EXPECT_FALSE(run("Kestrix -ls \"\";"));
    EXPECT_EQ(errors(), std::vector<std::string>{errorLine("The zip file string is empty .", 213)});
    clearOutput();
    EXPECT_FALSE(run("Kestrix -ls " + quote(p("missing.zip")) + ";"));
    EXPECT_EQ(errors(),
              std::vector<std::string>{errorLine("Error openning the package file.", 114)});
    EXPECT_FALSE(run("Kestrix -uz \"\" " + quote(p("o")) + ";"));
}

TEST_F(ArchiveCommandTest, FailedAdditionKeepsEarlierEntriesAndReplacesTheOldArchive) {
    std::string zip = p("r.zip");
    std::string a = (src_ / "a.txt").string();
    ASSERT_TRUE(archive(zip, {a, "old1.txt", a, "old2.txt"}).truthy());
    clearOutput();
    EXPECT_FALSE(archive(zip, {a, "new.txt", a, "bad\\name.txt", a, "after.txt"}).truthy());
    EXPECT_EQ(errors(),
              std::vector<std::string>{errorLine("Error on zipping multiple files.", 381)});
    EXPECT_EQ(eval("Kestrix -ls " + quote(zip) + ";").asStringArray(),
              std::vector<std::string>{"new.txt"});
    clearOutput();
    EXPECT_FALSE(archive(zip, {p("does/not/exist.txt"), "x.txt"}).truthy());
    EXPECT_EQ(errors().back(), errorLine("Error on zipping multiple files.", 381));
    EXPECT_TRUE(eval("Kestrix -ls " + quote(zip) + ";").asStringArray().empty());
    // An archive without entries (Info-ZIP's unzip refuses empty archives after reserved bytes).
    EXPECT_EQ(shell("python3 -c \"import sys,zipfile; "
                    "sys.exit(zipfile.ZipFile(sys.argv[1]).namelist() != [])\" " +
                    quote(zip)),
              0);
}

TEST_F(ArchiveCommandTest, InZipNamesTheWriterTakesOrRefuses) {
    struct Case {
        const char* name;
        bool written;
    };
    // Refused: a leading "/", a "\\" or a ":" anywhere. An empty name makes an unnamed entry.
    const Case cases[] = {{"", true},
                          {"sub/ok.txt", true},
                          {"/abs.txt", false},
                          {"ab:c.txt", false},
                          {"x\\y.txt", false}};
    std::string a = (src_ / "a.txt").string();
    std::string zip = p("names.zip");
    for (const auto& c : cases) {
        clearOutput();
        EXPECT_EQ(archive(zip, {a, c.name}).truthy(), c.written) << "\"" << c.name << "\"";
        EXPECT_EQ(errors(), c.written ? std::vector<std::string>{}
                                      : std::vector<std::string>{errorLine(
                                            "Error on zipping multiple files.", 381)})
            << "\"" << c.name << "\"";
        EXPECT_EQ(eval("Kestrix -ls " + quote(zip) + ";").asStringArray(),
                  c.written ? std::vector<std::string>{c.name} : std::vector<std::string>{})
            << "\"" << c.name << "\"";
    }
}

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
    EXPECT_EQ(readFile(p("some/A.TXT")), "alpha\n");
    EXPECT_EQ(readFile(p("some/sub/b.bin")), readFile(src_ / "sub/b.bin"));
    EXPECT_FALSE(fs::exists(p("some/sub/deep")));

    clearOutput();
    EXPECT_FALSE(run("Kestrix -uz " + quote(p("info.zip")) + " " + quote(p("none")) +
                     " \"missing/x.txt\";"));
    EXPECT_EQ(errors(),
              std::vector<std::string>{errorLine("Error on unzipping multiple files.", 306)});
    EXPECT_TRUE(fs::is_directory(p("none/missing")));
    EXPECT_EQ(host().popResult().asInt(), 0);
}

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
