// libzip reads an archive through the archive record's sources (a file through the plug-in's
// file system, a memory block, a scrambled block descrambled range by range) exactly as it reads
// it through its own file and buffer sources: the same open result, and for every entry the same
// name, stat and data or error. Inputs: the fuzz corpus (its archives, its packages
// descrambled), one byte changed at many places of each, and cut short.
#include "PackageCodec.h"
#include "ZipArchive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything libzip shows of an open archive, as text; "refused" when it did not open.
std::string libzipView(zip_t* za) {
    if (!za)
        return "refused";
    std::string view;
    zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(za, index, ZIP_FL_ENC_RAW);
        view += "entry " + std::string(name ? name : "(none)") + "\n";
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, index, 0, &st) == 0)
            view += "stat " + std::to_string(st.valid) + " " + std::to_string(st.size) + " " +
                    std::to_string(st.comp_size) + " " + std::to_string(st.crc) + " " +
                    std::to_string(st.mtime) + " " + std::to_string(st.comp_method) + "\n";
        zip_file_t* file = zip_fopen_index(za, index, 0);
        if (!file) {
            view += "no data " + std::to_string(zip_error_code_zip(zip_get_error(za))) + "\n";
            continue;
        }
        char chunk[4096];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, chunk, sizeof chunk)) > 0)
            view.append(chunk, static_cast<size_t>(n));
        if (n < 0)
            view += "\nread error " + std::to_string(zip_error_code_zip(zip_file_get_error(file)));
        view += "\n";
        zip_fclose(file);
    }
    return view;
}

// libzip's own reading: its file source and its buffer source.
std::string viewThroughLibzipFile(const fs::path& path) {
    int error = 0;
    zip_t* za = zip_open(path.generic_string().c_str(), ZIP_RDONLY, &error);
    std::string view = libzipView(za);
    if (za)
        zip_discard(za);
    return view;
}

std::string viewThroughLibzipBuffer(const Bytes& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (source && !za)
        zip_source_free(source);
    zip_error_fini(&error);
    std::string view = libzipView(za);
    if (za)
        zip_discard(za);
    return view;
}

// The record's reading of the same bytes.
std::string viewThroughRecordFile(const fs::path& path) {
    ZipArchive archive;
    std::string detail;
    archive.openForReading(path.generic_string(), detail);
    std::string view = libzipView(archive.archive);
    archive.discard();
    return view;
}

std::string viewThroughRecordBlock(const Bytes& bytes, ZipArchive::PartDecoder decode) {
    ZipArchive archive;
    std::string detail;
    archive.initFromMemory(bytes.data(), bytes.size(), detail, decode);
    std::string view = libzipView(archive.archive);
    archive.discard();
    return view;
}

class ArchiveSourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() /
                ("kx-archive-sources-" + std::to_string(std::random_device{}()));
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // The archive's bytes read every way; the record's ways must show what libzip's show.
    void expectSameEveryWay(const Bytes& plain, const std::string& what) {
        fs::path file = work_ / "archive.zip";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(plain.data()),
                   static_cast<std::streamsize>(plain.size()));
        std::string reference = viewThroughLibzipFile(file);
        EXPECT_EQ(viewThroughRecordFile(file), reference) << what;
        // Blocks too short for an end record are refused before libzip sees them.
        if (plain.size() >= 22) {
            Bytes scrambled = plain;
            descramblePackage(scrambled.data(), scrambled.size()); // its own inverse
            EXPECT_EQ(viewThroughLibzipBuffer(plain), reference) << what;
            EXPECT_EQ(viewThroughRecordBlock(plain, nullptr), reference) << what;
            EXPECT_EQ(viewThroughRecordBlock(scrambled, descramblePackagePart), reference) << what;
        }
        ++compared_;
        opened_ += reference != "refused";
    }

    fs::path work_;
    int compared_ = 0, opened_ = 0;
};

TEST_F(ArchiveSourcesTest, LibzipReadsEveryCorpusInputThroughTheRecordAsThroughItsOwnSources) {
    std::vector<std::pair<std::string, Bytes>> inputs;
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIX_CORPUS_DIR) / "archive"))
        inputs.emplace_back(e.path().filename().string(), readBytes(e.path()));
    for (const auto& e : fs::directory_iterator(fs::path(KESTRIX_CORPUS_DIR) / "package")) {
        Bytes plain = readBytes(e.path());
        descramblePackage(plain.data(), plain.size());
        inputs.emplace_back(e.path().filename().string() + " descrambled", plain);
    }
    ASSERT_GE(inputs.size(), 4u);
    for (const auto& [name, plain] : inputs) {
        expectSameEveryWay(plain, name);
        for (size_t at = 0; at < plain.size(); at += 13) {
            Bytes changed = plain;
            changed[at] ^= static_cast<unsigned char>(0x5a + at);
            expectSameEveryWay(changed, name + " changed at " + std::to_string(at));
        }
        for (size_t back : {size_t{1}, size_t{22}, plain.size() / 2}) {
            if (back == 0 || back > plain.size())
                continue;
            Bytes shorter(plain.begin(), plain.end() - static_cast<std::ptrdiff_t>(back));
            expectSameEveryWay(shorter, name + " cut by " + std::to_string(back));
        }
    }
    // Most inputs open: the comparison covers entries, not only refusals.
    EXPECT_GT(opened_, compared_ / 2);
}

} // namespace
