/*
 * Builds the three kinds of libzip function source the archive code uses: a reading source over an
 * archive's bytes (a memory block, optionally decoded range by range, or a file), a writing sink
 * that puts the archive after the reserved zero bytes of a new file, and a source that opens a
 * file only when libzip reads it at finalize. Each source's state is allocated with new, and only
 * ZIP_SOURCE_FREE deletes it. The exception is when libzip can't create the source, in which case
 * the creating function deletes it at once. The sink gathers writes in one buffer, flushing it
 * before any write outside it and at commit.
 */
#include "ZipSources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A source's answer to ZIP_SOURCE_STAT: size bytes, stored as they are, not encrypted.
zip_int64_t statOfStoredBytes(void* data, zip_uint64_t len, uint64_t size, zip_error_t* error) {
    auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, error);
    if (!st)
        return -1;
    // zip_stat_init clears the valid flags, so only the four fields set below count for libzip.
    zip_stat_init(st);
    st->size = st->comp_size = size;
    st->comp_method = ZIP_CM_STORE;
    st->encryption_method = ZIP_EM_NONE;
    st->valid =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    return sizeof(*st);
}

// ---- Reading an archive's bytes.

class BlockBytes final : public ArchiveBytes {
  public:
    // The block is not owned or copied; the caller keeps it alive and unchanged.
    BlockBytes(const void* block, uint64_t size, BlockDecoder decode)
        : block_(static_cast<const unsigned char*>(block)), size_(size), decode_(decode) {}
    uint64_t size() const override { return size_; }
    // Clamps the read to what is left, so a read at or past the end gives 0. Example: size 100, at
    // 90, count 20 gives left 10 and n 10. The decoder works on the copy with the absolute offset,
    // so the block itself is never changed.
    int64_t readAt(uint64_t at, void* into, size_t count) override {
        uint64_t left = at < size_ ? size_ - at : 0;
        auto n = static_cast<size_t>(std::min<uint64_t>(count, left));
        if (n > 0) {
            std::memcpy(into, block_ + at, n);
            if (decode_)
                decode_(static_cast<unsigned char*>(into), at, n, size_);
        }
        return static_cast<int64_t>(n);
    }

  private:
    const unsigned char* block_;
    uint64_t size_;
    BlockDecoder decode_;
};

class FileBytes final : public ArchiveBytes {
  public:
    explicit FileBytes(std::unique_ptr<files::ReadFile> file) : file_(std::move(file)) {}
    // The size the file had when it was opened: the archive is read as it was then.
    uint64_t size() const override { return file_->size(); }
    // Loops because the file may return fewer bytes than asked. A 0 ends early at the file's end
    // with what was gathered, while any failure answers -1 even after a partial read.
    int64_t readAt(uint64_t at, void* into, size_t count) override {
        auto* bytes = static_cast<char*>(into);
        size_t done = 0;
        while (done < count) {
            std::int64_t n = file_->readAt(at + done, bytes + done, count - done);
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        return static_cast<int64_t>(done);
    }

  private:
    std::unique_ptr<files::ReadFile> file_;
};

// offset is the read position; error keeps the last failure for ZIP_SOURCE_ERROR.
struct BytesSource {
    std::unique_ptr<ArchiveBytes> bytes;
    uint64_t offset = 0;
    zip_error_t error;
};

// A failed read is reported as a read error with EIO and leaves the offset where it was.
zip_int64_t readBytesSource(BytesSource& source, void* data, zip_uint64_t len) {
    int64_t n = source.bytes->readAt(source.offset, data, static_cast<size_t>(len));
    if (n < 0) {
        zip_error_set(&source.error, ZIP_ER_READ, EIO);
        return -1;
    }
    source.offset += static_cast<uint64_t>(n);
    return n;
}

// zip_source_seek_compute_offset decodes the seek arguments and refuses targets outside [0, size],
// setting the error; the offset changes only on success.
zip_int64_t seekBytesSource(BytesSource& source, void* data, zip_uint64_t len) {
    zip_int64_t target = zip_source_seek_compute_offset(source.offset, source.bytes->size(), data,
                                                        len, &source.error);
    if (target < 0)
        return -1;
    source.offset = static_cast<uint64_t>(target);
    return 0;
}

zip_int64_t bytesSourceCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* source = static_cast<BytesSource*>(state);
    switch (cmd) {
    // The commands listed here must match the cases handled below; -1 ends the list.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                                              ZIP_SOURCE_ACCEPT_EMPTY, -1);
    // Each open rewinds, so a reopened source reads from the start again.
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return readBytesSource(*source, data, len);
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_SEEK:
        return seekBytesSource(*source, data, len);
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(source->offset);
    case ZIP_SOURCE_STAT:
        return statOfStoredBytes(data, len, source->bytes->size(), &source->error);
    case ZIP_SOURCE_ACCEPT_EMPTY:
        return 0; // an empty file is no archive, as for libzip's file source
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, len);
    // FREE comes last: the state and its bytes are deleted here, so nothing may touch source
    // afterwards.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// ---- Writing: a file source whose archive starts after the reserved zero bytes. Positions
// are those of the file, so the offsets stored in the archive count the reserved bytes. The
// bytes gather in a buffer that goes to the file in large writes; libzip's going back to
// complete an entry's header lands in the buffer while the entry is still there.
constexpr size_t sinkBufferBytes = 256 * 1024;

// position and length are file positions, counting the reserved bytes; length is the furthest byte
// written so far.
struct ReservedFileSink {
    files::NewFile* file = nullptr; // the archive's; it outlives the sink
    zip_int64_t position = 0;
    zip_int64_t length = 0;
    std::unique_ptr<char[]> buffer{new char[sinkBufferBytes]};
    zip_int64_t bufferStart = 0; // the file position of the buffer's first byte
    size_t buffered = 0;         // how many bytes of the buffer are to be written
    zip_error_t error;
};

// Moves bufferStart past the flushed bytes even when the write failed, and leaves the buffer
// empty; with nothing buffered it writes zero bytes.
bool flushSink(ReservedFileSink& sink) {
    bool ok = sink.file->writeAt(static_cast<uint64_t>(sink.bufferStart), sink.buffer.get(),
                                 sink.buffered);
    sink.bufferStart += static_cast<zip_int64_t>(sink.buffered);
    sink.buffered = 0;
    return ok;
}

// Stores the bytes at the sink's position: in the buffer when they continue or overwrite what
// it holds and fit, else after writing out what it holds.
bool sinkStore(ReservedFileSink& sink, const char* data, size_t len) {
    zip_int64_t at = sink.position;
    // The write may start anywhere inside the buffered bytes or right at their end, but never
    // leave a gap, and it must fit whole. Example with bufferStart 1000 and 500 bytes buffered:
    // 100 bytes at 1200 overwrite in place, while a write at 900 or 1600 flushes first.
    bool inBuffer = at >= sink.bufferStart &&
                    at <= sink.bufferStart + static_cast<zip_int64_t>(sink.buffered) &&
                    static_cast<size_t>(at - sink.bufferStart) + len <= sinkBufferBytes;
    if (!inBuffer) {
        if (!flushSink(sink))
            return false;
        // Data as large as the buffer goes straight to the file, leaving the buffer empty.
        if (len >= sinkBufferBytes)
            return sink.file->writeAt(static_cast<uint64_t>(at), data, len);
        sink.bufferStart = at;
    }
    auto offset = static_cast<size_t>(at - sink.bufferStart);
    std::memcpy(sink.buffer.get() + offset, data, len);
    // An overwrite inside the buffered range never shrinks it; e.g. the write at 1200 above keeps
    // buffered at 500.
    sink.buffered = std::max(sink.buffered, offset + len);
    return true;
}

// An archive without entries: the reserved bytes and an end record that points after them.
bool writeEmptyArchive(files::NewFile& file) {
    // A 22-byte end-of-central-directory record. Bytes 16 and 17 give the directory's offset,
    // little-endian, as reservedBytes; counts, sizes and comment length stay zero.
    char end[22] = {0x50, 0x4b, 0x05, 0x06};
    end[16] = reservedBytes & 0xff;
    end[17] = (reservedBytes >> 8) & 0xff;
    // writeReservedBytes first cuts the file to 0, so anything the sink wrote before is dropped.
    return writeReservedBytes(file) && file.writeAt(reservedBytes, end, sizeof end);
}

// Keeps the libzip code with the current errno and answers -1, the failure answer for every
// command.
zip_int64_t sinkFailed(ReservedFileSink& sink, int zipError) {
    zip_error_set(&sink.error, zipError, errno);
    return -1;
}

// Empties the file and writes the zeros, then starts all positions after them, so no entry can
// overwrite them.
zip_int64_t sinkBeginWrite(ReservedFileSink& sink) {
    if (!writeReservedBytes(*sink.file))
        return sinkFailed(sink, ZIP_ER_WRITE);
    sink.position = sink.length = sink.bufferStart = reservedBytes;
    sink.buffered = 0;
    return 0;
}

// length follows the furthest byte, so seeking back to complete a header and writing it again
// keeps the archive's end.
zip_int64_t sinkWrite(ReservedFileSink& sink, const void* data, zip_uint64_t len) {
    if (!sinkStore(sink, static_cast<const char*>(data), len))
        return sinkFailed(sink, ZIP_ER_WRITE);
    sink.position += static_cast<zip_int64_t>(len);
    sink.length = std::max(sink.length, sink.position);
    return static_cast<zip_int64_t>(len);
}

// Seeks are checked against [0, length], and seeks from the end count from length.
zip_int64_t sinkSeekWrite(ReservedFileSink& sink, void* data, zip_uint64_t len) {
    zip_int64_t target = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(sink.position),
                                                        static_cast<zip_uint64_t>(sink.length),
                                                        data, len, &sink.error);
    if (target < 0)
        return -1;
    sink.position = target;
    return 0;
}

// Flushes, then cuts the file to length so no byte beyond the archive's end stays.
zip_int64_t sinkCommitWrite(ReservedFileSink& sink) {
    if (!flushSink(sink) || !sink.file->resize(static_cast<uint64_t>(sink.length)))
        return sinkFailed(sink, ZIP_ER_WRITE);
    return 0;
}

// libzip removes the file of an archive left without entries; the file stays a valid empty
// archive instead.
zip_int64_t sinkRemove(ReservedFileSink& sink) {
    // Unflushed bytes are dropped without writing; the file is rewritten from empty as reserved
    // bytes plus the end record.
    sink.buffered = 0;
    return writeEmptyArchive(*sink.file) ? 0 : sinkFailed(sink, ZIP_ER_WRITE);
}

// The commands that only reading an earlier archive would need: there is none, the archive
// goes to a new, empty file.
zip_int64_t sinkWithoutEarlierArchive(ReservedFileSink& sink, zip_source_cmd_t cmd) {
    // Only STAT fails, with ENOENT; every other read command succeeds having done nothing.
    if (cmd == ZIP_SOURCE_STAT) {
        zip_error_set(&sink.error, ZIP_ER_READ, ENOENT);
        return -1;
    }
    return 0; // open, close, read, seek and tell of nothing
}

zip_int64_t sinkCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* sink = static_cast<ReservedFileSink*>(state);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
            ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
            ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT:
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        return sinkWithoutEarlierArchive(*sink, cmd);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&sink->error, data, len);
    case ZIP_SOURCE_BEGIN_WRITE:
        return sinkBeginWrite(*sink);
    case ZIP_SOURCE_WRITE:
        return sinkWrite(*sink, data, len);
    case ZIP_SOURCE_SEEK_WRITE:
        return sinkSeekWrite(*sink, data, len);
    case ZIP_SOURCE_TELL_WRITE:
        // The position answered counts the reserved bytes, as the offsets libzip stores must.
        return sink->position;
    case ZIP_SOURCE_COMMIT_WRITE:
        return sinkCommitWrite(*sink);
    case ZIP_SOURCE_ROLLBACK_WRITE:
        // Nothing is undone: what reached the file stays, and buffered bytes stay unwritten until
        // a later flush.
        return 0;
    case ZIP_SOURCE_REMOVE:
        return sinkRemove(*sink);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&sink->error);
        delete sink;
        return 0;
    default:
        zip_error_set(&sink->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// ---- A file read only when the archive is finalized.
struct LazyFile {
    std::string path;
    uint64_t size = 0;
    std::unique_ptr<files::ReadFile> file;
    zip_error_t error;
};

zip_int64_t openLazyFile(LazyFile& file) {
    // status starts as Failed, so only a reported Missing maps to ENOENT; other failures give
    // errno 0.
    files::OpenRead status = files::OpenRead::Failed;
    std::string reason;
    file.file = files::fileSystem().openRead(file.path, status, reason);
    if (!file.file) {
        zip_error_set(&file.error, ZIP_ER_OPEN, status == files::OpenRead::Missing ? ENOENT : 0);
        return -1;
    }
    return 0;
}

// Reads go on from where the last read stopped; 0 marks the file's end.
zip_int64_t readLazyFile(LazyFile& file, void* data, zip_uint64_t len) {
    std::int64_t n = file.file->read(data, static_cast<size_t>(len));
    if (n < 0) {
        zip_error_set(&file.error, ZIP_ER_READ, 0);
        return -1;
    }
    return n;
}

zip_int64_t lazyFileCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* file = static_cast<LazyFile*>(state);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        // No seek or tell is offered, so the file can only be read straight through.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_OPEN:
        return openLazyFile(*file);
    case ZIP_SOURCE_READ:
        return readLazyFile(*file, data, len);
    case ZIP_SOURCE_CLOSE:
        file->file.reset();
        return 0;
    case ZIP_SOURCE_STAT:
        // The size is the one given when the entry was added, not what the file holds when it is
        // read.
        return statOfStoredBytes(data, len, file->size, &file->error);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&file->error, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&file->error);
        delete file;
        return 0;
    default:
        zip_error_set(&file->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

std::unique_ptr<ArchiveBytes> blockBytes(const void* block, uint64_t size, BlockDecoder decode) {
    return std::make_unique<BlockBytes>(block, size, decode);
}

std::unique_ptr<ArchiveBytes> fileBytes(std::unique_ptr<files::ReadFile> file) {
    return std::make_unique<FileBytes>(std::move(file));
}

// Once the source exists it owns the state and the bytes; when creation fails both are deleted
// here and libzip's reason is in error.
zip_source_t* archiveBytesSource(std::unique_ptr<ArchiveBytes> bytes, zip_error_t* error) {
    auto* state = new BytesSource;
    state->bytes = std::move(bytes);
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function_create(bytesSourceCallback, state, error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
}

bool writeReservedBytes(files::NewFile& file) {
    // A static block of zeros, reservedBytes long, is shared by every call.
    static const char zeros[reservedBytes] = {};
    return file.resize(0) && file.writeAt(0, zeros, reservedBytes);
}

// The sink keeps a pointer to the file and doesn't own it; the file must outlive the source.
zip_source_t* newArchiveSink(files::NewFile& file, zip_error_t* error) {
    auto* sink = new ReservedFileSink;
    sink->file = &file;
    zip_error_init(&sink->error);
    zip_source_t* source = zip_source_function_create(sinkCallback, sink, error);
    if (!source) {
        zip_error_fini(&sink->error);
        delete sink;
    }
    return source;
}

// zip_source_function reports a failure in the archive's own error rather than a separate
// zip_error_t. The file isn't opened here, so a missing file shows up only when the archive is
// finalized.
zip_source_t* lazyFileSource(zip_t* za, const std::string& path, uint64_t size) {
    auto* file = new LazyFile;
    file->path = path;
    file->size = size;
    zip_error_init(&file->error);
    zip_source_t* source = zip_source_function(za, lazyFileCallback, file);
    if (!source) {
        zip_error_fini(&file->error);
        delete file;
    }
    return source;
}
