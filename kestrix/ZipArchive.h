// A zip archive open for reading (from a memory block or a file) or for writing (to a file).
// Whoever opens an archive closes it with close(); an archive still held when the record goes
// away is discarded (a new archive is dropped, the file at its path stays as it was). Every
// operation but isOpen gives a bool and fills a detail text with the reason of a failure.
#pragma once
#include <files/FileSystem.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;
class ArchiveBytes;

// The comment stored with every file entry the suite writes.
extern const char zipEntryComment[];
extern const uint16_t zipEntryCommentLength;

struct ZipArchive {
    enum class Mode { Invalid, Reading, Writing };

    zip* archive = nullptr;
    Mode mode = Mode::Invalid;
    // While writing: the new file the archive is written to, which replaces its path at close.
    std::unique_ptr<files::NewFile> newFile;
    uint64_t heldBytes = 0; // bytes of added files held in memory until the archive is finalized

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Open in the mode (Reading or Writing).
    static bool isOpen(const ZipArchive* archive, Mode mode);
    // Turns bytes [offset, offset + count) of a stored block of the given length back into the
    // archive's bytes, in place.
    using PartDecoder = void (*)(unsigned char* bytes, uint64_t offset, uint64_t count,
                                 uint64_t length);
    // Reads over the block, which must stay allocated and unchanged until close(). With a
    // decoder the block holds the archive encoded: only the ranges read are decoded, as they
    // are copied out of it.
    bool initFromMemory(const void* block, uint64_t size, std::string& detail,
                        PartDecoder decode = nullptr);
    // An entry whose file-name part equals the name, letter case ignored, in any folder.
    static bool hasEntry(const ZipArchive* archive, const std::string& name, std::string& detail);
    // Reads the archive file (a link to one counts). Only a regular file is read.
    bool openForReading(const std::string& path, std::string& detail);
    // Writes a new archive, after 1024 reserved zero bytes, to a new file beside the path (or
    // beside the file a link at the path points to), which replaces that file at close.
    bool openForWriting(const std::string& path, std::string& detail);
    // Ends reading, or finalizes and ends writing and puts the new archive in place of the file
    // at the path.
    bool close(std::string& detail);
    // Ends the archive without finalizing: a new archive is dropped and the file at its path
    // stays as it was.
    void discard();
    static bool listEntries(const ZipArchive* archive, std::vector<std::string>& names,
                            std::string& detail);
    // Extraction writes each entry below the folder (the working folder when empty) under its
    // name, making its folders one at a time from the folder down and never going through a
    // symbolic link. A file already at the name is replaced whole, once the entry's data was
    // read and checked, by a rename over it, unless it is read-only or another user's. An entry
    // that is refused names itself and the reason in the detail.
    // Extracts the entry found by its whole path, letter case ignored, under the name given.
    bool extractEntry(const std::string& entryName, const std::string& folder, std::string& detail);
    bool extractAll(const std::string& folder, std::string& detail);
    bool extractListed(const std::vector<std::string>& entryNames, const std::string& folder,
                       std::string& detail);
    // Adds pairs (file, entry name): a file path ending with "/" adds an entry without data.
    // Refused: an empty name, a file under a name ending with "/" (a folder's), and the names
    // isUnsafeEntryName refuses or that hold "\\" or ":".
    bool addFiles(const std::vector<std::string>& fullPaths,
                  const std::vector<std::string>& inZipPaths, std::string& detail);
    // Adds an entry read from the file (of the size given) when the archive is finalized.
    bool addFileEntry(const std::string& inZipPath, const std::string& fullPath, uint64_t size);
    // Adds an entry holding the bytes (used by the package writer).
    bool addEntryBytes(const std::string& inZipPath, const unsigned char* data, uint64_t size,
                       std::string& detail);
    // The same for a malloc block the archive takes over (also when this fails), without a copy.
    bool addOwnedEntryBytes(const std::string& inZipPath, unsigned char* data, uint64_t size,
                            std::string& detail);
    // Extracts the script entry (whole path, letter case counting) to a new private temporary
    // file, deciphered; tempPath is empty whenever this fails.
    bool extractEntryToTemp(const std::string& entryPath, const std::string& accessWord,
                            std::string& tempPath, std::string& detail);

    // The entry's bytes, found by whole path with or without letter case; false when the entry
    // is missing (found false) or can't be read whole with the checksum and size it declares
    // (detail set).
    bool readEntry(const std::string& name, bool caseSensitive, std::vector<unsigned char>& bytes,
                   bool& found, std::string& detail);

  private:
    // A reading archive's bytes (the memory block or the file), owned by the archive's source.
    ArchiveBytes* readBytes = nullptr;

    // Opens the archive over the bytes for reading; false with libzip's reason.
    bool openOverBytes(std::unique_ptr<ArchiveBytes> bytes, std::string& reason);
    // Finalizes a writing archive and puts it in place.
    bool finishWriting(std::string& detail);
    // Adds one pair of addFiles; false with the reason it can't be added.
    bool addFile(const std::string& fullPath, const std::string& name, std::string& reason);
    // Adds the data of the open source under the name, held in memory or read at finalize.
    bool addFileData(std::unique_ptr<files::ReadFile> source, const std::string& fullPath,
                     const std::string& name, std::string& reason);
    // Stores the suite's comment and the file's time with the entry of that name.
    bool markFileEntry(const std::string& name, std::int64_t modified, std::string& reason);
    // Forgets what the record held, without ending it.
    void reset();
    // For each entry: whether its stored name holds a NUL byte.
    std::vector<bool> namesWithNul(int64_t count) const;
};

// An entry name that would land outside the folder it is extracted to: an absolute path, a
// drive letter or a ".." part.
bool isUnsafeEntryName(const std::string& name);
