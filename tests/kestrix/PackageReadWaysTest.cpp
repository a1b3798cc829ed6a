// A package read over its stored (scrambled) block, descrambling only the ranges libzip reads,
// gives what reading the wholly descrambled block gives: the same open result and detail, entry
// names, entry bytes and failures, script files and extracted trees, byte for byte. Inputs: the
// fuzz corpus (its packages, its archives scrambled into packages), one byte changed at many
// places of each, and cut short.
#include "AccessWords.h"
#include "FileUtils.h"
#include "PackageCodec.h"
#include "TestEnvironment.h"
#include "ZipArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file below the folder, by its path relative to it, with its bytes ("/" for folders).
std::map<std::string, Bytes> tree(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).generic_string()] =
            e.is_directory() ? Bytes{'/'} : fileBytes(e.path());
    return files;
}

// What one way of reading a package shows: a text of every result, and the trees extracted.
struct Reading {
    std::string shown;
    std::map<std::string, Bytes> extracted;
};

Reading readPackageBlock(const Bytes& block, bool partial, const fs::path& work, bool extract) {
    Reading r;
    ZipArchive archive;
    std::string detail;
    bool opened = archive.initFromMemory(block.data(), block.size(), detail,
                                         partial ? descramblePackagePart : nullptr);
    r.shown = "open " + std::to_string(opened) + " " + detail + "\n";
    if (!opened)
        return r;
    std::vector<std::string> names;
    ZipArchive::listEntries(&archive, names, detail);
    for (const auto& name : names) {
        r.shown += "entry " + name + "\n";
        r.shown +=
            "has " + std::to_string(ZipArchive::hasEntry(&archive, baseName(name), detail)) + "\n";
        Bytes bytes;
        bool found = false;
        bool read = archive.readEntry(name, true, bytes, found, detail);
        r.shown += "read " + std::to_string(read) + std::to_string(found) + " " + detail + " " +
                   std::string(bytes.begin(), bytes.end()) + "\n";
        std::string temp;
        archive.extractEntryToTemp(name, writeAccessWord(), temp, detail);
        r.shown += "script " + std::to_string(!temp.empty()) + " " + detail + "\n";
        if (!temp.empty()) {
            Bytes script = fileBytes(temp);
            r.shown += std::string(script.begin(), script.end()) + "\n";
            fs::remove(temp);
        }
    }
    if (extract) {
        fs::path folder = work / (partial ? "partial" : "whole");
        fs::create_directories(folder);
        const std::string target = folder.generic_string();
        bool all = archive.extractAll(target, detail);
        // The two ways extract into folders of their own: a reason names the folder as one.
        for (auto at = detail.find(target); at != std::string::npos; at = detail.find(target))
            detail.replace(at, target.size(), "FOLDER");
        r.shown += "all " + std::to_string(all) + " " + detail + "\n";
        r.extracted = tree(folder);
        fs::remove_all(folder);
    }
    archive.close(detail);
    return r;
}

class PackageReadWaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ =
            fs::temp_directory_path() / ("kx-read-ways-" + std::to_string(std::random_device{}()));
        fs::create_directories(work_ / "tmp");
        const char* old = std::getenv(kTemporaryFolderVariable);
        savedTmp_ = old ? old : "";
        hadTmp_ = old != nullptr;
        setEnvironment(kTemporaryFolderVariable, (work_ / "tmp"));
    }
    void TearDown() override {
        if (hadTmp_)
            setEnvironment(kTemporaryFolderVariable, savedTmp_);
        else
            unsetEnvironment(kTemporaryFolderVariable);
        fs::remove_all(work_);
    }

    // Reads the stored package both ways and expects the same of each.
    void expectSameBothWays(const Bytes& stored, const std::string& what, bool extract) {
        Bytes whole = stored;
        descramblePackage(whole.data(), whole.size());
        Reading a = readPackageBlock(whole, false, work_, extract);
        Reading b = readPackageBlock(stored, true, work_, extract);
        EXPECT_EQ(a.shown, b.shown) << what;
        EXPECT_EQ(a.extracted, b.extracted) << what;
        EXPECT_TRUE(fs::is_empty(work_ / "tmp")) << what;
        ++compared_;
        opened_ += a.shown.rfind("open 1", 0) == 0;
    }

    fs::path work_;
    std::string savedTmp_;
    bool hadTmp_ = false;
    int compared_ = 0, opened_ = 0;
};

TEST_F(PackageReadWaysTest, EveryCorpusPackageReadsTheSameWithPartialDescramble) {
    std::vector<std::pair<std::string, Bytes>> inputs;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIX_CORPUS_DIR) / "package"))
        inputs.emplace_back(e.path().filename().generic_string(), fileBytes(e.path()));
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIX_CORPUS_DIR) / "archive")) {
        Bytes stored = fileBytes(e.path());
        descramblePackage(stored.data(), stored.size()); // the scramble is its own inverse
        inputs.emplace_back(e.path().filename().generic_string() + " scrambled", stored);
    }
    ASSERT_GE(inputs.size(), 4u);
    for (const auto& [name, stored] : inputs) {
        expectSameBothWays(stored, name, true);
        // One byte changed, at places all over the file: headers, names, sizes, the directory.
        for (size_t at = 0; at < stored.size(); at += 7) {
            Bytes changed = stored;
            changed[at] ^= static_cast<unsigned char>(0x5a + at);
            expectSameBothWays(changed, name + " changed at " + std::to_string(at), false);
        }
        // Cuts that fit the input (the corpus also holds inputs of a few bytes).
        for (size_t back : {size_t{1}, size_t{22}, stored.size() / 2, stored.size() - 30}) {
            if (back == 0 || back > stored.size())
                continue;
            size_t cut = stored.size() - back;
            Bytes shorter(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(cut));
            expectSameBothWays(shorter, name + " cut to " + std::to_string(cut), false);
        }
    }
    // Most changed packages still open: the comparison covers entries, not only refusals.
    EXPECT_GT(opened_, compared_ / 2);
}

} // namespace
