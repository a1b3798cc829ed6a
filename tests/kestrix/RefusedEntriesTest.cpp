// Entries, names and targets the suite loader refuses, each with the warning line that names it
// and its reason before the command's own error line. Archives are made and damaged here; every
// file written lies in the test's own folder.
#include "KestrixFixture.h"
#include "TestEnvironment.h"

#include "PackageCodec.h"

#include <cstdlib>
#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

class RefusedEntriesTest;

namespace {

// Makes the archive at argv[2] of kind argv[1] with Python's zipfile, damaging it where the
// kind says. Entries are deflated unless the kind names another method.
const char makeArchiveScript[] = R"(import struct, sys, zipfile
kind, path = sys.argv[1], sys.argv[2]
entries = {'dotdot': [('../escaped.txt', b'out')], 'absolute': [('/abs.txt', b'out')],
           'drive': [('C:/drive.txt', b'out')], 'crc': [('bad.txt', b'bad data ' * 200)],
           'lzma': [('packed.txt', b'lzma data ' * 50)], 'xz': [('packed.txt', b'xz data')],
           'nul': [('teXt', b'after a NUL')], 'backslash': [('dir\\sub\\file.txt', b'in one name')],
           'link': [('sub/secret.txt', b'from the archive')],
           'plain': [('a.txt', b'new text\n')]}[kind]
method = zipfile.ZIP_LZMA if kind == 'lzma' else zipfile.ZIP_DEFLATED
if kind == 'xz':
    method = zipfile.ZIP_STORED
with zipfile.ZipFile(path, 'w', method) as z:
    for name, data in entries:
        info = zipfile.ZipInfo(name)
        info.compress_type = method
        z.writestr(info, data)
b = bytearray(open(path, 'rb').read())
local, central = b.find(b'PK\x03\x04'), b.rfind(b'PK\x01\x02')
if kind == 'crc':
    for at in (local + 14, central + 16):
        struct.pack_into('<I', b, at, struct.unpack_from('<I', b, at)[0] ^ 1)
if kind == 'xz':
    for at in (local + 8, central + 10):
        struct.pack_into('<H', b, at, 95)
if kind == 'nul':
    b = b.replace(b'teXt', b'te\x00t')
open(path, 'wb').write(bytes(b))
)";

// Runs the command through the shell with its output and errors thrown away. The result is
// std::system's status, so 0 means the command ran and exited with 0, which is what every caller
// asserts.
int shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Replaces each occurrence of from with to. The search resumes just past the inserted text, so a
// replacement that itself holds from is not replaced again; here from is "%T" and to is the test's
// folder.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

using Step = std::function<void(RefusedEntriesTest&)>;

// One refusal case. prepare builds the input, command runs once, the warnings and errors it leaves
// must equal these lists exactly and in order, and check then inspects what remains.
struct RefusedCase {
    const char* name;
    Step prepare;        // archives, packages and files in the test's folder
    const char* command; // "%T" stands for the test's folder
    // Expected warning lines, each with "%T" filled in before comparing; an empty list means the
    // command must show none.
    std::vector<std::string> warnings;
    // Expected error lines, compared as written with no "%T" filling, so none of them may name the
    // test's folder.
    std::vector<std::string> errors;
    Step check; // what is on disk or in the output afterwards
};

// Lets googletest print a case by its name rather than as raw bytes in failure messages.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds an error line in the plug-in's frame: the prefix, the message, two spaces, then the
// source marker with the given line number. For example error("x", 114) gives "[Kestrix] x  @
// [File: .\KestrixCmd Line:114]".
std::string error(const std::string& message, unsigned line) {
    return "[Kestrix] " + message + "  @ [File: .\\KestrixCmd Line:" + std::to_string(line) + "]";
}

const std::string unzipAllFailed = error("Error on unzipping multiple files.", 316);
const std::string unzipNamedFailed = error("Error on unzipping multiple files.", 306);
const std::string zippingFailed = error("Error on zipping multiple files.", 381);
const std::string openFailed = error("Error openning the package file.", 114);

} // namespace

class RefusedEntriesTest : public KestrixFixture, public testing::WithParamInterface<RefusedCase> {
  public:
    using HostFixture::outputText;
    using HostFixture::quote;
    using HostFixture::readFile;
    using HostFixture::writeFile;
    using KestrixFixture::writePackage;

    // Path of rel inside the test's folder. Every case writes through this, so nothing it makes
    // lands outside that folder.
    fs::path at(const std::string& rel) const { return tempDir() / rel; }
    // Writes the Python script into the folder and runs it with the kind and the zip path. An
    // ASSERT failure here returns only from makeArchive, which the test body detects through
    // HasFatalFailure.
    void makeArchive(const std::string& kind, const std::string& zip = "a.zip") {
        writeFile(at("make.py"), makeArchiveScript);
        ASSERT_EQ(shell("python3 " + quote(at("make.py")) + " " + kind + " " + quote(at(zip))), 0)
            << kind;
    }
    // A package whose one script, scripts/x.mel, is deflated and damaged by `damage` (the
    // descrambled package, the entry's local and central header positions).
    void makeDamagedPackage(const std::function<void(std::string&, size_t, size_t)>& damage) {
        // Forty print lines each print "sourced", so any run of this script shows in the output.
        std::string script;
        for (int i = 0; i < 40; ++i)
            script += "print \"line " + std::to_string(i) + " sourced\\n\";\n";
        // The package holds only this one script, so the first local header and the last central
        // header found below both belong to scripts/x.mel.
        writePackage({{"scripts/x.mel", script}});
        std::string bytes = readFile(packagePath());
        // Removes the package's scrambling so the zip headers can be found and edited in plain
        // form.
        descramblePackage(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        size_t local = bytes.find("PK\3\4"), central = bytes.rfind("PK\1\2");
        ASSERT_NE(local, std::string::npos);
        ASSERT_NE(central, std::string::npos);
        ASSERT_EQ(bytes[local + 8], 8) << "the script entry is deflated";
        // The damage is applied to the plain bytes. The same call then runs again to bring them
        // back to the stored form, which relies on descramblePackage being its own inverse.
        damage(bytes, local, central);
        descramblePackage(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
        writeFile(packagePath(), bytes);
        // Tells the test body not to write its default package over this one.
        packageWritten = true;
    }
    // Adds delta to the little-endian 32-bit field at at, wrapping modulo 2^32. For example, bytes
    // 0A 00 00 00 (10) with delta -10 become 00 00 00 00, and with delta -11 become FF FF FF FF.
    static void addTo32(std::string& bytes, size_t at, int32_t delta) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        v += static_cast<uint32_t>(delta);
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
    // Names directly inside the folder, sorted, so comparisons don't depend on the order the
    // directory lists them in.
    std::vector<std::string> namesIn(const std::string& rel) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(at(rel)))
            names.push_back(e.path().filename().generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Set by a prepare step that writes its own package.
    bool packageWritten = false;
    // Opened by one case's prepare step; only that case's check reads and closes it.
    int watch = -1; // an inotify descriptor the case set up
};

namespace {

// Error line for a script entry refused as damaged, in the 758 frame used for script unpacking.
std::string scriptDamaged(const std::string& reason) {
    return error("Error unpacking a script: The entry name: \"scripts/x.mel\" is damaged (" +
                     reason + "); it was not read.",
                 758);
}

// Shifts the uncompressed size in both the local header (offset 22) and the central header (offset
// 24) by delta. The two headers still agree with each other, but neither matches the data.
Step sizeOff(int delta) {
    return [delta](RefusedEntriesTest& t) {
        t.makeDamagedPackage([delta](std::string& b, size_t local, size_t central) {
            RefusedEntriesTest::addTo32(b, local + 22, delta);
            RefusedEntriesTest::addTo32(b, central + 24, delta);
        });
    };
}

// Every line of the damaged script prints "sourced", so its absence shows that no line ran; the
// follow-up must not have run either.
void nothingSourced(RefusedEntriesTest& t) {
    EXPECT_EQ(t.outputText().find("sourced"), std::string::npos) << t.outputText();
    EXPECT_EQ(t.outputText().find("follow-up ran"), std::string::npos) << t.outputText();
}

// Builds a prepare step that makes a.zip of the given kind.
Step archiveWith(const std::string& kind) {
    return [kind](RefusedEntriesTest& t) { t.makeArchive(kind); };
}

// The target folder may be left uncreated or empty. escaped.txt in the test's folder is where the
// "../escaped.txt" entry would land from out.
void outIsEmpty(RefusedEntriesTest& t) {
    EXPECT_TRUE(!fs::exists(t.at("out")) || fs::is_empty(t.at("out")));
    EXPECT_FALSE(fs::exists(t.at("escaped.txt")));
}

// After a refused write, no zip may exist and the folder must hold only these three names, so no
// partial or temporary file was left.
void noArchiveWritten(RefusedEntriesTest& t) {
    EXPECT_FALSE(fs::exists(t.at("w.zip")));
    EXPECT_EQ(t.namesIn("."), (std::vector<std::string>{"plug", "src", "tmp"}));
}

void writeSource(RefusedEntriesTest& t) {
    t.writeFile(t.at("src/a.txt"), "alpha\n");
}

// out/sub is a link to the folder outside, which holds a secret.txt of its own.
void linkInsideTarget(RefusedEntriesTest& t) {
    // The archive's sub/secret.txt would overwrite outside/secret.txt if the link were followed.
    t.makeArchive("link");
    t.writeFile(t.at("outside/secret.txt"), "outside's own\n");
    fs::create_directories(t.at("out"));
    // The link target is relative to out, so out/sub resolves to the test's outside folder.
    fs::create_directory_symlink("../outside", t.at("out/sub"));
}

// The outside file keeps its own text, and the link itself is neither replaced nor removed.
void outsideKept(RefusedEntriesTest& t) {
    EXPECT_EQ(t.readFile(t.at("outside/secret.txt")), "outside's own\n");
    EXPECT_TRUE(fs::is_symlink(t.at("out/sub")));
}

// out/a.txt of the given mode (and owner, when not -1) is in the way of the archive's a.txt.
Step oldFile(mode_t mode, uid_t owner) {
    // An owner of -1 means chown is not called. Giving the file to another user mostly needs
    // privileges, so a failed chown skips the case; GTEST_SKIP here only leaves the lambda, and
    // the test body notices through IsSkipped.
    return [mode, owner](RefusedEntriesTest& t) {
        t.makeArchive("plain");
        t.writeFile(t.at("out/a.txt"), "old text\n");
        if (owner != static_cast<uid_t>(-1) &&
            ::chown(t.at("out/a.txt").c_str(), owner, owner) != 0)
            GTEST_SKIP() << "no file of another user can be made here";
        ASSERT_EQ(::chmod(t.at("out/a.txt").c_str(), mode), 0);
    };
}

// The old text stays, and no new or temporary file sits beside it.
void oldFileKept(RefusedEntriesTest& t) {
    EXPECT_EQ(t.readFile(t.at("out/a.txt")), "old text\n");
    EXPECT_EQ(t.namesIn("out"), std::vector<std::string>{"a.txt"});
}

// Each case's name becomes its test name, so names must be unique and valid as test names.
const RefusedCase refusedCases[] = {
    // A damaged script is never sourced, and says why.
    {"ScriptSizeDeclaredShort",
     sizeOff(-10),
     "Kestrix -loadScript \"x.mel\" \"print \\\"follow-up ran\\\"\";",
     {},
     {scriptDamaged("its data does not match its stored size")},
     nothingSourced},
    {"ScriptSizeDeclaredLong",
     sizeOff(10),
     "Kestrix -loadScript \"x.mel\" \"print \\\"follow-up ran\\\"\";",
     {},
     {scriptDamaged("its data does not match its stored size")},
     nothingSourced},
    {"ScriptChecksumWrong",
     [](RefusedEntriesTest& t) {
         // Adds 1 to the CRC-32 in both the local header (offset 14) and the central header
         // (offset 16). The headers still agree, but the data no longer matches them.
         t.makeDamagedPackage([](std::string& b, size_t local, size_t central) {
             RefusedEntriesTest::addTo32(b, local + 14, 1);
             RefusedEntriesTest::addTo32(b, central + 16, 1);
         });
     },
     "Kestrix -loadScript \"x.mel\" \"print \\\"follow-up ran\\\"\";",
     {},
     {scriptDamaged("its data does not match its checksum")},
     nothingSourced},

    // The writer makes no entry its reader can't extract.
    {"FileUnderAFolderName",
     writeSource,
     "Kestrix -archieve \"%T/w.zip\" \"%T/src/a.txt\" \"folder2/\";",
     {"[Kestrix] The file: \"%T/src/a.txt\" can't be added as \"folder2/\" (a name ending with "
      "\"/\" is a folder's, and a file's data would be lost)."},
     {zippingFailed},
     noArchiveWritten},
    {"EmptyEntryName",
     writeSource,
     "Kestrix -archieve \"%T/w.zip\" \"%T/src/a.txt\" \"\";",
     {"[Kestrix] The file: \"%T/src/a.txt\" can't be added as \"\" (an entry needs a name)."},
     {zippingFailed},
     noArchiveWritten},

    // Every refusal names the entry and the reason.
    {"ClimbingName",
     archiveWith("dotdot"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"../escaped.txt\" points outside the target folder (an absolute "
      "path, a drive letter or \"..\"); it was not extracted."},
     {unzipAllFailed},
     outIsEmpty},
    {"AbsoluteName",
     archiveWith("absolute"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"/abs.txt\" points outside the target folder (an absolute path, "
      "a drive letter or \"..\"); it was not extracted."},
     {unzipAllFailed},
     outIsEmpty},
    {"DriveName",
     archiveWith("drive"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\" \"C:/drive.txt\";",
     {"[Kestrix] The entry name: \"C:/drive.txt\" points outside the target folder (an absolute "
      "path, a drive letter or \"..\"); it was not extracted."},
     {unzipNamedFailed},
     outIsEmpty},
    {"ChecksumWrong",
     archiveWith("crc"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"bad.txt\" is damaged (its data does not match its checksum); it "
      "was not extracted."},
     {unzipAllFailed},
     outIsEmpty},
    {"Encrypted",
     [](RefusedEntriesTest& t) {
         writeSource(t);
         // zip -P writes a.txt with password encryption. The archive holds the bare name because
         // the command runs inside src.
         ASSERT_EQ(shell("cd " + t.quote(t.at("src")) + " && zip -P secret " +
                         t.quote(t.at("a.zip")) + " a.txt"),
                   0);
     },
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\" \"a.txt\";",
     {"[Kestrix] The entry name: \"a.txt\" is encrypted; it was not extracted."},
     {unzipNamedFailed},
     outIsEmpty},
    {"LzmaMethod",
     archiveWith("lzma"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"packed.txt\" is compressed with a method that can't be read "
      "(LZMA); it was not extracted."},
     {unzipAllFailed},
     outIsEmpty},
    {"XzMethod",
     archiveWith("xz"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"packed.txt\" is compressed with a method that can't be read "
      "(xz); it was not extracted."},
     {unzipAllFailed},
     outIsEmpty},
    {"ArchiveFolderMissing",
     writeSource,
     "Kestrix -archieve \"%T/no/such/w.zip\" \"%T/src/a.txt\" \"a.txt\";",
     {"[Kestrix] The archive: \"%T/no/such/w.zip\" can't be written (No such file or directory)."},
     {openFailed},
     [](RefusedEntriesTest& t) { EXPECT_FALSE(fs::exists(t.at("no"))); }},

    // Nothing is written through a link inside the target folder.
    {"LinkInsideTargetAll",
     linkInsideTarget,
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"sub/secret.txt\" lies below \"%T/out/sub\", a symbolic link; "
      "it was not extracted."},
     {unzipAllFailed},
     outsideKept},
    {"LinkInsideTargetNamed",
     linkInsideTarget,
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\" \"sub/secret.txt\";",
     {"[Kestrix] The entry name: \"sub/secret.txt\" lies below \"%T/out/sub\", a symbolic link; "
      "it was not extracted."},
     {unzipNamedFailed},
     outsideKept},

    // The new file takes the old one's name in one rename: the name is never without a file.
    {"ReplacedInOneRename",
     [](RefusedEntriesTest& t) {
         t.makeArchive("plain");
         t.writeFile(t.at("out/a.txt"), "old text\n");
         // Non-blocking, so the check's read returns at once when no event arrived.
         t.watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
         ASSERT_GE(t.watch, 0);
         // Only deletions in out are watched. Removing a.txt before writing would report an
         // IN_DELETE, while renaming a new file over it does not.
         ASSERT_GE(inotify_add_watch(t.watch, t.at("out").c_str(), IN_DELETE), 0);
     },
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {},
     {},
     [](RefusedEntriesTest& t) {
         // The buffer is aligned for inotify_event so records can be read in place.
         alignas(inotify_event) char events[4096];
         // With no events the non-blocking read returns -1, the loop below doesn't run, and
         // deleted stays empty.
         ssize_t n = ::read(t.watch, events, sizeof events);
         ::close(t.watch);
         std::vector<std::string> deleted;
         // Each record is the fixed header followed by len name bytes. A record about the watched
         // folder itself has len 0 and is kept as an empty name.
         for (ssize_t i = 0; i < n;) {
             const auto* e = reinterpret_cast<const inotify_event*>(events + i);
             deleted.emplace_back(e->len ? e->name : "");
             i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
         }
         // Any deletion in out fails the case, whether of a.txt or of a temporary file.
         EXPECT_EQ(deleted, std::vector<std::string>{});
         EXPECT_EQ(t.readFile(t.at("out/a.txt")), "new text\n");
     }},

    // Read-only files and other users' files stay.
    {"ReadOnlyFile",
     oldFile(0444, static_cast<uid_t>(-1)),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"a.txt\" would replace the read-only file \"%T/out/a.txt\"; it "
      "was not extracted."},
     {unzipAllFailed},
     oldFileKept},
    {"OtherUsersFile",
     oldFile(0644, 65534),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\" \"a.txt\";",
     {"[Kestrix] The entry name: \"a.txt\" would replace \"%T/out/a.txt\", a file of another user; "
      "it was not extracted."},
     {unzipNamedFailed},
     oldFileKept},

    // A pipe at the zip path stays a pipe.
    {"ArchiveOntoAPipe",
     [](RefusedEntriesTest& t) {
         writeSource(t);
         ASSERT_EQ(::mkfifo(t.at("w.fifo").c_str(), 0600), 0);
     },
     "Kestrix -archieve \"%T/w.fifo\" \"%T/src/a.txt\" \"a.txt\";",
     {"[Kestrix] The archive: \"%T/w.fifo\" can't be written (it is not a regular file)."},
     {openFailed},
     [](RefusedEntriesTest& t) {
         // The pipe is still a pipe, and no archive or temporary file was made beside it.
         EXPECT_TRUE(fs::is_fifo(t.at("w.fifo")));
         EXPECT_EQ(t.namesIn("."), (std::vector<std::string>{"plug", "src", "tmp", "w.fifo"}));
     }},

    // A pipe given as an archive to read is refused at once, never waited on for a writer.
    {"ListingAPipe",
     [](RefusedEntriesTest& t) { ASSERT_EQ(::mkfifo(t.at("r.fifo").c_str(), 0600), 0); },
     "Kestrix -listArchieve \"%T/r.fifo\";",
     {"[Kestrix] The archive: \"%T/r.fifo\" can't be read (Operation not supported)."},
     {openFailed},
     [](RefusedEntriesTest& t) { EXPECT_TRUE(fs::is_fifo(t.at("r.fifo"))); }},

    // No script is written to a temporary folder others may write to without the sticky bit.
    {"SharedTemporaryFolder",
     [](RefusedEntriesTest& t) {
         // Mode 0777 without the sticky bit lets any user write files into the folder and remove
         // them.
         fs::create_directories(t.at("shared"));
         ASSERT_EQ(::chmod(t.at("shared").c_str(), 0777), 0);
         // Points the temporary-folder variable at the shared folder, so the plug-in would write
         // its script there if it used that folder.
         setEnvironment(kTemporaryFolderVariable, t.at("shared"));
         // While it runs, the script counts the files in the shared folder; the count is 0 only if
         // the script being sourced is not stored there.
         t.writePackage(
             {{"scripts/x.mel", "print (\"in the shared folder: \" + size(`getFileList "
                                "-folder \"" +
                                    t.at("shared").generic_string() + "/\"`) + \"\\n\");\n"}});
         t.packageWritten = true;
     },
     "Kestrix -loadScript \"x.mel\" \"print \\\"follow-up ran\\\"\";",
     {},
     {},
     [](RefusedEntriesTest& t) {
         // The script ran and counted 0, and the follow-up ran too, so sourcing went ahead without
         // using the shared folder.
         EXPECT_NE(t.outputText().find("in the shared folder: 0\n"), std::string::npos)
             << t.outputText();
         EXPECT_NE(t.outputText().find("follow-up ran"), std::string::npos);
         // Nothing is left in the shared folder afterwards either.
         EXPECT_TRUE(fs::is_empty(t.at("shared")));
     }},

    // Names as other readers take them.
    {"NameWithANul",
     archiveWith("nul"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {"[Kestrix] The entry name: \"te t\" holds a NUL byte; it was not extracted."},
     {unzipAllFailed},
     outIsEmpty},
    {"BackslashesInAName",
     archiveWith("backslash"),
     "Kestrix -unzipArchieve \"%T/a.zip\" \"%T/out\";",
     {},
     {},
     [](RefusedEntriesTest& t) {
         // The backslashes stay inside one file name, so no dir or sub folder is made.
         EXPECT_EQ(t.namesIn("out"), std::vector<std::string>{"dir\\sub\\file.txt"});
         EXPECT_EQ(t.readFile(t.at("out/dir\\sub\\file.txt")), "in one name");
     }},
};

} // namespace

// Runs one case, stopping right after prepare if it skipped or an ASSERT failed inside it.
TEST_P(RefusedEntriesTest, ShowTheirReasonAndChangeNothing) {
    const RefusedCase& c = GetParam();
    c.prepare(*this);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Cases that need no particular package still get one, so the plug-in can load.
    if (!packageWritten)
        writePackage({{"scripts/hello.mel", "global proc hello() {}\n"}});
    ASSERT_OK(loadCopy());
    // Discards the load's messages so only the command's own lines are compared.
    clearOutput();
    const std::string t = tempDir().generic_string();
    run(replaceAll(c.command, "%T", t));
    std::vector<std::string> warnings, errors;
    for (const auto& w : c.warnings)
        warnings.push_back(replaceAll(w, "%T", t));
    // this-> reaches the fixture's lists, which the local vectors of the same names hide.
    EXPECT_EQ(this->warnings(), warnings);
    EXPECT_EQ(this->errors(), c.errors);
    c.check(*this);
}

// Names each instantiated test after its case's name.
INSTANTIATE_TEST_SUITE_P(Kestrix, RefusedEntriesTest, testing::ValuesIn(refusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) {
                             return std::string(info.param.name);
                         });
