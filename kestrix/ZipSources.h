// The libzip sources of the archive record: what libzip reads an archive from (a memory block,
// encoded or not, or a file) and writes a new archive to, and the files it reads entries from
// when an archive is finalized. Every file is reached through the plug-in's file system.
#pragma once
#include <files/FileSystem.h>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Turns bytes [offset, offset + count) of a stored block of the given length back into the
// archive's bytes, in place (ZipArchive::PartDecoder).
using BlockDecoder = void (*)(unsigned char* bytes, uint64_t offset, uint64_t count,
                              uint64_t length);

// The bytes of an archive being read, at any position.
class ArchiveBytes {
  public:
    virtual ~ArchiveBytes() = default;
    virtual uint64_t size() const = 0;
    // Up to count bytes at the position, fewer only at the end; -1 when they can't be read.
    virtual int64_t readAt(uint64_t at, void* into, size_t count) = 0;
    // Exactly count bytes at the position.
    bool readWhole(uint64_t at, void* into, size_t count) {
        return readAt(at, into, count) == static_cast<int64_t>(count);
    }
};

// The bytes of a memory block, which stays allocated and unchanged while they are read. With a
// decoder the block holds the archive encoded: each range read is copied out and decoded, so
// bytes never read are never decoded and the block stays as it is.
std::unique_ptr<ArchiveBytes> blockBytes(const void* block, uint64_t size, BlockDecoder decode);
// The bytes of a file open for reading.
std::unique_ptr<ArchiveBytes> fileBytes(std::unique_ptr<files::ReadFile> file);

// A source over the bytes, which it owns; nullptr with the error (the bytes freed) on failure.
// Like libzip's file source, it refuses to be an empty archive.
zip_source_t* archiveBytesSource(std::unique_ptr<ArchiveBytes> bytes, zip_error_t* error);

// The zero bytes every archive the suite writes starts with; its entries come after them.
constexpr int64_t reservedBytes = 1024;
// Makes the file hold only the reserved bytes.
bool writeReservedBytes(files::NewFile& file);

// A source that writes a new archive to the file (which outlives it) after the reserved bytes;
// nullptr with the error on failure.
zip_source_t* newArchiveSink(files::NewFile& file, zip_error_t* error);

// A source that reads the file of the given size only when the archive is finalized, a block
// at a time. Unlike libzip's own file source it passes on no file attributes, so the entry is
// recorded exactly like one made from the file's bytes (a regular file, read and write for all).
zip_source_t* lazyFileSource(zip_t* za, const std::string& path, uint64_t size);
