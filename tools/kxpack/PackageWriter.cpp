/*
 * Builds a script package: each script is scrambled with its first 16 bytes enciphered, the
 * entries are zipped into a temporary sibling file, and that archive is read back, scrambled as
 * one block and written in place of the output. writePackageFromFolder gathers scripts from a
 * folder tree for writePackage, which passes each to encodeScriptEntry; every failure returns
 * false with a message in detail.
 */
#include "PackageWriter.h"

#include "Aes.h"
#include "FileUtils.h"
#include "KestrixSettings.h"
#include "PackageCodec.h"
#include "ZipArchive.h"

#include <files/FileSystem.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

bool encodeScriptEntry(std::vector<unsigned char>& bytes) {
    // Only the first 16-byte block is enciphered, so a shorter script cannot be stored; the rest
    // of a longer script is only scrambled.
    if (bytes.size() < 16)
        return false;
    scrambleEntryBytes(bytes.data(), bytes.size());
    AesContext context;
    aesSetKey(&context, kestrix_settings::packageEntryKey, 128);
    aesEncryptBlock(&context, bytes.data(), bytes.data());
    return true;
}

bool writePackage(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& scripts,
                  const std::string& outputPath, std::string& detail) {
    // The archive is written under a new name beside the output first, then scrambled into
    // a second new file that replaces the output only when complete: a failure leaves an
    // existing output file as it was.
    const std::string archivePath = files::siblingName(outputPath);
    ZipArchive archive;
    if (!archive.openForWriting(archivePath, detail))
        return false;
    for (const auto& [name, script] : scripts) {
        // Encoded on a copy so the caller's scripts stay unchanged; any failure discards the
        // partial archive.
        std::vector<unsigned char> entry = script;
        if (!encodeScriptEntry(entry)) {
            archive.discard();
            detail = "the script \"" + name + "\" holds " + std::to_string(script.size()) +
                     " bytes; a script needs at least 16.";
            return false;
        }
        if (!archive.addEntryBytes(name, entry.data(), entry.size(), detail)) {
            archive.discard();
            return false;
        }
    }
    if (!archive.close(detail))
        return false;
    unsigned char* block = nullptr;
    uint64_t size = 0;
    bool ok = readWholeFile(archivePath.c_str(), block, size, detail);
    // The temporary archive is removed whether or not it was read, so a failed read leaves no
    // stray file.
    std::remove(archivePath.c_str());
    if (!ok)
        return false;
    descramblePackage(block, size); // the scramble is its own inverse
    std::string why;
    std::unique_ptr<files::NewFile> file = files::fileSystem().replace(outputPath, why);
    if (!file) {
        delete[] block;
        detail = "cannot write beside \"" + outputPath + "\": " + why;
        return false;
    }
    ok = file->append(block, static_cast<std::size_t>(size));
    delete[] block;
    // Commit runs only after a full append, so the output is replaced only by complete content.
    if (!ok || !file->commit()) {
        detail = "cannot replace \"" + outputPath + "\": " + file->failure();
        return false;
    }
    return true;
}

bool isScriptFileName(const std::string& name) {
    const std::string extension = ".mel";
    // The name must be longer than the extension, so ".mel" alone is rejected; "A.MEL" ends in
    // ".mel" once lowered and is accepted.
    if (name.size() <= extension.size())
        return false;
    std::string end = name.substr(name.size() - extension.size());
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == extension;
}

bool writePackageFromFolder(const std::string& scriptsDir, const std::string& outputPath,
                            std::string& detail, std::vector<std::string>& skipped) {
    std::error_code ec;
    if (!fs::is_directory(scriptsDir, ec)) {
        detail = "\"" + scriptsDir + "\" is not a folder.";
        return false;
    }
    std::vector<fs::path> files;
    // An error stops the walk through ec; folders and other non-regular entries are passed over
    // without being listed in skipped.
    for (auto it = fs::recursive_directory_iterator(scriptsDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_regular_file())
            continue;
        else if (isScriptFileName(it->path().filename().string()))
            files.push_back(it->path());
        else
            skipped.push_back(fs::relative(it->path(), scriptsDir).generic_string());
    if (ec) {
        detail = "cannot read the folder \"" + scriptsDir + "\": " + ec.message();
        return false;
    }
    // Sorting gives a fixed entry order whatever order the file system lists them in.
    std::sort(files.begin(), files.end());
    std::sort(skipped.begin(), skipped.end());
    std::vector<std::pair<std::string, std::vector<unsigned char>>> scripts;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        // Reaching end of file is the normal stop; an empty script passes here and fails later in
        // encodeScriptEntry.
        if (!in.good() && !in.eof()) {
            detail = "cannot read \"" + file.string() + "\".";
            return false;
        }
        scripts.emplace_back("scripts/" + fs::relative(file, scriptsDir).generic_string(),
                             std::move(bytes));
    }
    return writePackage(scripts, outputPath, detail);
}
