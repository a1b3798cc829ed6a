#include "ZipArchive.h"

#include "AccessWords.h"
#include "EntryFile.h"
#include "FileUtils.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

const char zipEntryComment[] = "Kestrix suite archive";
const uint16_t zipEntryCommentLength = static_cast<uint16_t>(std::strlen(zipEntryComment));

namespace {

constexpr long reservedBytes = 1024;
constexpr uint64_t endRecordSize = 22; // the end of central directory record

// ---- Writing: a file source whose archive starts after the reserved zero bytes. Positions
// are those of the file, so the offsets stored in the archive count the reserved bytes. The
// bytes gather in a buffer that goes to the file in large writes; libzip's going back to
// complete an entry's header lands in the buffer while the entry is still there.
constexpr size_t sinkBufferBytes = 256 * 1024;

struct ReservedFileSink {
    int fd = -1;
    zip_int64_t position = 0;
    zip_int64_t length = 0;
    std::unique_ptr<char[]> buffer{new char[sinkBufferBytes]};
    zip_int64_t bufferStart = 0; // the file position of the buffer's first byte
    size_t buffered = 0;         // how many bytes of the buffer are to be written
    zip_error_t error;
};

bool flushSink(ReservedFileSink& sink) {
    bool ok = writeAllAt(sink.fd, sink.buffer.get(), sink.buffered, sink.bufferStart);
    sink.bufferStart += static_cast<zip_int64_t>(sink.buffered);
    sink.buffered = 0;
    return ok;
}

// Stores the bytes at the sink's position: in the buffer when they continue or overwrite what
// it holds and fit, else after writing out what it holds.
bool sinkWrite(ReservedFileSink& sink, const char* data, size_t len) {
    zip_int64_t at = sink.position;
    bool inBuffer = at >= sink.bufferStart &&
                    at <= sink.bufferStart + static_cast<zip_int64_t>(sink.buffered) &&
                    static_cast<size_t>(at - sink.bufferStart) + len <= sinkBufferBytes;
    if (!inBuffer) {
        if (!flushSink(sink))
            return false;
        if (len >= sinkBufferBytes)
            return writeAllAt(sink.fd, data, len, at);
        sink.bufferStart = at;
    }
    auto offset = static_cast<size_t>(at - sink.bufferStart);
    std::memcpy(sink.buffer.get() + offset, data, len);
    sink.buffered = std::max(sink.buffered, offset + len);
    return true;
}

bool writeReservedBytes(int fd) {
    static const char zeros[reservedBytes] = {};
    return ::ftruncate(fd, 0) == 0 && writeAllAt(fd, zeros, reservedBytes, 0);
}

// An archive without entries: the reserved bytes and an end record that points after them.
bool writeEmptyArchive(int fd) {
    char end[22] = {0x50, 0x4b, 0x05, 0x06};
    end[16] = reservedBytes & 0xff;
    end[17] = (reservedBytes >> 8) & 0xff;
    return writeReservedBytes(fd) && writeAllAt(fd, end, sizeof end, reservedBytes);
}

zip_int64_t sinkCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* sink = static_cast<ReservedFileSink*>(state);
    auto fail = [&](int zipError) -> zip_int64_t {
        zip_error_set(&sink->error, zipError, errno);
        return -1;
    };
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
            ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
            ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT:
        // There is no earlier archive to read: the archive goes to a new, empty file.
        zip_error_set(&sink->error, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&sink->error, data, len);
    case ZIP_SOURCE_BEGIN_WRITE:
        if (!writeReservedBytes(sink->fd))
            return fail(ZIP_ER_WRITE);
        sink->position = sink->length = sink->bufferStart = reservedBytes;
        sink->buffered = 0;
        return 0;
    case ZIP_SOURCE_WRITE: {
        if (!sinkWrite(*sink, static_cast<const char*>(data), len))
            return fail(ZIP_ER_WRITE);
        sink->position += static_cast<zip_int64_t>(len);
        if (sink->position > sink->length)
            sink->length = sink->position;
        return static_cast<zip_int64_t>(len);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
        zip_int64_t target = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(sink->position), static_cast<zip_uint64_t>(sink->length),
            data, len, &sink->error);
        if (target < 0)
            return -1;
        sink->position = target;
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return sink->position;
    case ZIP_SOURCE_COMMIT_WRITE:
        if (!flushSink(*sink) || ::ftruncate(sink->fd, sink->length) != 0)
            return fail(ZIP_ER_WRITE);
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        return 0;
    case ZIP_SOURCE_REMOVE:
        // libzip removes the file of an archive left without entries; the file stays a valid
        // empty archive instead.
        sink->buffered = 0;
        return writeEmptyArchive(sink->fd) ? 0 : fail(ZIP_ER_WRITE);
    case ZIP_SOURCE_FREE:
        if (sink->fd >= 0)
            ::close(sink->fd);
        zip_error_fini(&sink->error);
        delete sink;
        return 0;
    default:
        zip_error_set(&sink->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Keeps the heap ready for the compressor while an archive is finalized. libzip sets up a new
// compressor for every entry and frees it after, about 400 kB; when that memory lies at the
// top of the heap, the C library hands it back to the system at every free and takes it again
// (and clears it page by page) for the next entry, which costs more than compressing a small
// file. A block held above free room of that size keeps the room in the heap for all entries.
class CompressorRoom {
  public:
    CompressorRoom() {
        void* pieces[kPieces] = {};
        for (auto& piece : pieces)
            piece = std::malloc(kPieceBytes);
        top_ = std::malloc(kPieceBytes);
        for (auto* piece : pieces)
            std::free(piece);
    }
    ~CompressorRoom() { std::free(top_); }
    CompressorRoom(const CompressorRoom&) = delete;
    CompressorRoom& operator=(const CompressorRoom&) = delete;

  private:
    // Pieces below the size the C library maps on its own, so they come from the heap.
    static constexpr size_t kPieceBytes = 64 * 1024;
    static constexpr int kPieces = 12;
    void* volatile top_ = nullptr;
};

// ---- Lookup by name.
bool equalNoCase(const char* a, const std::string& b) {
    size_t n = std::strlen(a);
    if (n != b.size())
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

const char* fileNamePart(const char* name) {
    const char* part = name;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            part = p + 1;
    return part;
}

enum class Match { WholePath, WholePathNoCase, FileNameNoCase };

zip_int64_t locate(zip_t* za, const std::string& name, Match match) {
    zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!entry)
            continue;
        bool hit = match == Match::WholePath         ? name == entry
                   : match == Match::WholePathNoCase ? equalNoCase(entry, name)
                                                     : equalNoCase(fileNamePart(entry), name);
        if (hit)
            return i;
    }
    return -1;
}

bool endsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

// Reads entry index whole; false when it can't be read or its data is damaged. The buffer
// grows with the data actually read, never by the size the archive declares, so a forged size
// can't make it allocate more than the entry holds.
bool readIndex(zip_t* za, zip_uint64_t index, std::vector<unsigned char>& bytes) {
    bytes.clear();
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (!file)
        return false;
    bool ok = true;
    constexpr zip_uint64_t chunkBytes = 1 << 16;
    try {
        // Every byte of the chunk is written by the read before it is used: no clearing.
        std::unique_ptr<unsigned char[]> chunk(new unsigned char[chunkBytes]);
        for (;;) {
            zip_int64_t n = zip_fread(file, chunk.get(), chunkBytes);
            if (n < 0)
                ok = false; // includes a CRC or size mismatch at the end
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk.get(), chunk.get() + n);
        }
    } catch (...) {
        ok = false;
    }
    zip_fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}

// Writes entry index to a new file beside the target and renames it over the target only when
// the whole entry was read and its data checked out (size and CRC, which libzip tests at the
// end of the data, and the size, which is checked here too, as libzip lets a stream that ends
// before its declared size pass). A failed entry leaves nothing behind, and whatever was at
// the target (a file, or a link, which is replaced and never written through) stays as it was.
bool extractIndexToFile(zip_t* za, zip_uint64_t index, const std::string& target) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (!file)
        return false;
    std::string temp;
    int fd = createReplacementFile(target, temp);
    bool ok = fd >= 0;
    constexpr zip_uint64_t bufferBytes = 1 << 16;
    // Filled by each read before it is written out: no clearing.
    std::unique_ptr<char[]> buffer(new char[bufferBytes]);
    zip_uint64_t total = 0;
    while (ok) {
        zip_int64_t n = zip_fread(file, buffer.get(), bufferBytes);
        if (n <= 0) {
            ok = n == 0 && total == st.size;
            break;
        }
        ok = writeAllAt(fd, buffer.get(), static_cast<size_t>(n), total);
        total += static_cast<zip_uint64_t>(n);
    }
    zip_fclose(file);
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (fd < 0)
        return false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The old file (or link) goes just before the new one takes its name: renaming over an
    // existing file makes some file systems (ext4) write the new data out at once, which
    // makes extracting over an existing tree several times slower.
    struct stat old;
    if (::lstat(target.c_str(), &old) == 0 && !S_ISDIR(old.st_mode))
        ::unlink(target.c_str());
    return commitReplacementFile(temp, target);
}

// Names that entries may carry in archives the suite writes: no leading "/", no "\\" and no
// ":" anywhere, and no ".." part, which would climb out of the folder the entry is extracted
// to. An empty name is a name like any other.
bool acceptableEntryName(const std::string& name) {
    if (!name.empty() && name.front() == '/')
        return false;
    if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
        return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// ---- A file read only when the archive is finalized. Unlike libzip's own file source it
// passes on no file attributes, so the entry is recorded exactly like one made from the
// file's bytes (a regular file, read and write for all).
struct LazyFile {
    std::string path;
    uint64_t size = 0;
    int fd = -1;
    zip_error_t error;
};

zip_int64_t lazyFileCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* file = static_cast<LazyFile*>(state);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_OPEN:
        file->fd = ::open(file->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (file->fd < 0) {
            zip_error_set(&file->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        return 0;
    case ZIP_SOURCE_READ: {
        for (;;) {
            ssize_t n = ::read(file->fd, data, len);
            if (n >= 0)
                return n;
            if (errno != EINTR) {
                zip_error_set(&file->error, ZIP_ER_READ, errno);
                return -1;
            }
        }
    }
    case ZIP_SOURCE_CLOSE:
        if (file->fd >= 0)
            ::close(file->fd);
        file->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &file->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = st->comp_size = file->size;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&file->error, data, len);
    case ZIP_SOURCE_FREE:
        if (file->fd >= 0)
            ::close(file->fd);
        zip_error_fini(&file->error);
        delete file;
        return 0;
    default:
        zip_error_set(&file->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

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

// The bytes of files added to an archive that are held in memory until it is finalized.
constexpr uint64_t heldBytesBudget = 16u << 20;

// Opens the source for reading when it is a regular file (never waiting on a pipe); its
// descriptor and attributes, or -1.
int openSource(const std::string& path, struct stat& st) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the open source to its end into a new malloc block (freed by the caller, or handed to
// libzip), through the system calls alone: one read for a file that keeps the size it had
// when opened.
bool readSource(int fd, const struct stat& st, unsigned char*& data, uint64_t& size) {
    data = nullptr;
    size = 0;
    // One byte more than the file holds, so the end shows in the first read when the size
    // stays; a file that grew meanwhile is read to its end all the same.
    size_t capacity = static_cast<size_t>(st.st_size) + 1;
    auto* block = static_cast<unsigned char*>(std::malloc(capacity));
    size_t done = 0;
    bool ok = block != nullptr;
    while (ok) {
        if (done == capacity) {
            auto* larger = static_cast<unsigned char*>(std::realloc(block, capacity * 2));
            if (!larger) {
                ok = false;
                break;
            }
            block = larger;
            capacity *= 2;
        }
        size_t want = capacity - done;
        ssize_t n = ::read(fd, block + done, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
        // A regular file gives less than asked for only at its end.
        if (static_cast<size_t>(n) < want)
            break;
    }
    if (!ok) {
        std::free(block);
        return false;
    }
    data = block;
    size = done;
    return true;
}

std::string extractFailure(const std::string& name, const std::string& target) {
    return "Error extract the file :\"" + name + "\" to \"" + target + "\".";
}

std::string unsafeNameDetail(const std::string& name) {
    return "The entry name: \"" + name +
           "\" points outside the target folder (an absolute path, a drive letter or \"..\"); "
           "it was not extracted.";
}

} // namespace

bool isUnsafeEntryName(const std::string& name) {
    if (name.empty())
        return false;
    if (name.front() == '/' || name.front() == '\\')
        return true;
    if (name.size() >= 2 && name[1] == ':')
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

bool ZipArchive::isOpen(const ZipArchive* archive, int forWrite) {
    if (!archive || !archive->archive)
        return false;
    return archive->mode == (forWrite == 1 ? Mode::Writing : Mode::Reading);
}

bool ZipArchive::initFromMemory(const void* block, uint64_t size, std::string& detail) {
    detail.clear();
    *this = ZipArchive{};
    // A block too short for the end record is no archive (libzip would take an empty block
    // as an archive without entries).
    if (block == nullptr || size < endRecordSize) {
        detail = "Error init mz_zip_archive from package memory block.";
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(block, size, 0, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!za) {
        if (source)
            zip_source_free(source);
        detail = "Error init mz_zip_archive from package memory block.";
        return false;
    }
    archive = za;
    memorySource = source;
    mode = Mode::Reading;
    return true;
}

bool ZipArchive::hasEntry(const ZipArchive* archive, const std::string& name, std::string& detail) {
    if (name.empty()) {
        detail = "The searching script name should not be empty.";
        return false;
    }
    if (!isOpen(archive, 0)) {
        detail = "The package is not loaded beforehand.";
        return false;
    }
    return locate(archive->archive, name, Match::FileNameNoCase) >= 0;
}

bool ZipArchive::open(const std::string& path, int forWrite, std::string& detail) {
    detail.clear();
    *this = ZipArchive{};
    const std::string failure =
        formatDetail("Fail to init the mz_zip_archive from zip file: \"%s\"\n", path);
    if (forWrite == 0) {
        int err = 0;
        zip_t* za = path.empty() ? nullptr : zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (!za) {
            detail = failure;
            return false;
        }
        archive = za;
        mode = Mode::Reading;
        return true;
    }
    // The archive is written to a new file beside the target and renamed over it when it is
    // complete (close), so a failed write leaves the old file as it was. A link at the path
    // keeps pointing where it did: the file it names is the one replaced.
    std::string target = path;
    struct stat st;
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        auto resolved = std::filesystem::canonical(path, ec);
        if (!ec)
            target = resolved.string();
    }
    // What could not be opened for writing in place is refused now, as before.
    if (path.empty() || (::stat(target.c_str(), &st) == 0 &&
                         (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0))) {
        detail = failure;
        return false;
    }
    std::string temp;
    int fd = createReplacementFile(target, temp);
    if (fd < 0 || !writeReservedBytes(fd)) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
        }
        detail = failure;
        return false;
    }
    auto* sink = new ReservedFileSink;
    sink->fd = fd;
    zip_error_init(&sink->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(sinkCallback, sink, &error);
    if (!source) {
        ::close(fd);
        ::unlink(temp.c_str());
        zip_error_fini(&sink->error);
        delete sink;
        zip_error_fini(&error);
        detail = failure;
        return false;
    }
    zip_t* za = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(source); // closes the file
        ::unlink(temp.c_str());
        detail = failure;
        return false;
    }
    archive = za;
    mode = Mode::Writing;
    targetPath = target;
    tempPath = temp;
    return true;
}

bool ZipArchive::close(int forWrite, std::string& detail) {
    detail.clear();
    if (forWrite == 0) {
        if (!isOpen(this, 0)) {
            detail = "Error close the mz_zip_archive handle after reading.";
            return false;
        }
        zip_discard(archive); // also frees the memory source; the block stays with its owner
        *this = ZipArchive{};
        return true;
    }
    if (!isOpen(this, 1)) {
        detail = "Error finalize the mz_zip_archive handle after writing.";
        return false;
    }
    std::string temp = tempPath, target = targetPath;
    CompressorRoom room;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        ::unlink(temp.c_str());
        *this = ZipArchive{};
        detail = "Error finalize the mz_zip_archive handle after writing.";
        return false;
    }
    *this = ZipArchive{};
    if (!commitReplacementFile(temp, target)) {
        detail = "Error close the mz_zip_archive handle after writing & finalizing.";
        return false;
    }
    return true;
}

void ZipArchive::discard() {
    if (isOpen(this, 1)) {
        zip_discard(archive); // closes the new file
        ::unlink(tempPath.c_str());
    } else if (isOpen(this, 0)) {
        zip_discard(archive);
    }
    *this = ZipArchive{};
}

bool ZipArchive::listEntries(const ZipArchive* archive, std::vector<std::string>& names,
                             std::string& detail) {
    detail.clear();
    names.clear();
    if (!archive) {
        detail = "The mz_zip_archive pointer is NULL.";
        return false;
    }
    if (!isOpen(archive, 0)) {
        detail = "The mz_zip_archive was not opened for read.";
        return false;
    }
    zip_int64_t count = zip_get_num_entries(archive->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name =
            zip_get_name(archive->archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        names.emplace_back(name ? name : "");
    }
    return true;
}

bool ZipArchive::extractEntry(const std::string& entryName, const std::string& targetPath,
                              std::string& detail) {
    if (isUnsafeEntryName(entryName)) {
        detail = unsafeNameDetail(entryName);
        return false;
    }
    makeDirFor(targetPath, detail);
    if (endsWithSlash(entryName))
        return true;
    zip_int64_t index = isOpen(this, 0) ? locate(archive, entryName, Match::WholePathNoCase) : -1;
    if (index < 0 || !extractIndexToFile(archive, static_cast<zip_uint64_t>(index), targetPath)) {
        detail = extractFailure(entryName, targetPath);
        return false;
    }
    return true;
}

bool ZipArchive::extractAll(const std::string& folder, std::string& detail) {
    zip_int64_t count = isOpen(this, 0) ? zip_get_num_entries(archive, 0) : 0;
    if (count <= 0) {
        detail = "The zip file is empty";
        return false;
    }
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        std::string name = raw ? raw : "";
        std::string target = prefix + name;
        if (name.empty() || isUnsafeEntryName(name)) {
            detail = unsafeNameDetail(name);
            return false;
        }
        makeDirFor(target, detail);
        if (endsWithSlash(name))
            continue;
        if (!extractIndexToFile(archive, static_cast<zip_uint64_t>(i), target)) {
            detail = extractFailure(name, target);
            return false;
        }
    }
    return true;
}

bool ZipArchive::extractListed(std::vector<std::string> entryNames,
                               std::vector<std::string> targetPaths, std::string& detail) {
    size_t n = std::min(entryNames.size(), targetPaths.size());
    if (n == 0) {
        detail = "The target file path array or the file path in zip array parameter is empty";
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (!extractEntry(entryNames[i], targetPaths[i], detail))
            return false;
    return true;
}

bool ZipArchive::addEntryBytes(const std::string& inZipPath, const unsigned char* data,
                               uint64_t size, std::string& detail) {
    void* copy = nullptr;
    if (size > 0 && isOpen(this, 1)) {
        copy = std::malloc(static_cast<size_t>(size));
        if (!copy) {
            detail = formatDetail("Fail to compress the data of file: \"%s\"\n", inZipPath);
            return false;
        }
        std::memcpy(copy, data, static_cast<size_t>(size));
    }
    return addOwnedEntryBytes(inZipPath, static_cast<unsigned char*>(copy), size, detail);
}

bool ZipArchive::addOwnedEntryBytes(const std::string& inZipPath, unsigned char* data,
                                    uint64_t size, std::string& detail) {
    const std::string failure =
        formatDetail("Fail to compress the data of file: \"%s\"\n", inZipPath);
    if (!isOpen(this, 1) || !acceptableEntryName(inZipPath)) {
        std::free(data);
        detail = failure;
        return false;
    }
    zip_source_t* source = zip_source_buffer(archive, size > 0 ? data : nullptr, size, 1);
    if (!source) {
        std::free(data);
        detail = failure;
        return false;
    }
    if (size == 0)
        std::free(data);
    bool folderEntry = endsWithSlash(inZipPath) && size == 0;
    zip_int64_t index = folderEntry
                            ? zip_dir_add(archive, inZipPath.c_str(), ZIP_FL_ENC_GUESS)
                            : zip_file_add(archive, inZipPath.c_str(), source, ZIP_FL_ENC_GUESS);
    // The archive owns the source only once a file entry was added with it.
    if (folderEntry || index < 0)
        zip_source_free(source);
    if (index < 0) {
        detail = failure;
        return false;
    }
    auto idx = static_cast<zip_uint64_t>(index);
    bool ok = size == 0 ? zip_set_file_compression(archive, idx, ZIP_CM_STORE, 0) == 0
                        : zip_set_file_compression(archive, idx, ZIP_CM_DEFLATE, 9) == 0;
    if (!ok) {
        detail = failure;
        return false;
    }
    return true;
}

bool ZipArchive::addFileEntry(const std::string& inZipPath, const std::string& fullPath,
                              uint64_t size) {
    // An empty file under a folder name is a folder entry, as the bytes of such a file are.
    if (size == 0 && endsWithSlash(inZipPath)) {
        std::string ignored;
        return addEntryBytes(inZipPath, nullptr, 0, ignored);
    }
    // libzip reads the file when the archive is finalized, a block at a time, so no source is
    // held in memory whole.
    zip_source_t* source = lazyFileSource(archive, fullPath, size);
    if (!source)
        return false;
    zip_int64_t index = zip_file_add(archive, inZipPath.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    auto idx = static_cast<zip_uint64_t>(index);
    return size == 0 ? zip_set_file_compression(archive, idx, ZIP_CM_STORE, 0) == 0
                     : zip_set_file_compression(archive, idx, ZIP_CM_DEFLATE, 9) == 0;
}

bool ZipArchive::addFiles(const std::vector<std::string>& fullPaths,
                          const std::vector<std::string>& inZipPaths, std::string& detail) {
    size_t n = std::min(fullPaths.size(), inZipPaths.size());
    if (n == 0) {
        detail = "The source file path array or the file path in zip array parameter is empty";
        return false;
    }
    detail.clear();
    for (size_t i = 0; i < n; ++i) {
        const std::string& name = inZipPaths[i];
        const std::string failure =
            formatDetail("Fail to compress the data of file: \"%s\"\n", name);
        if (endsWithSlash(fullPaths[i])) {
            if (!addEntryBytes(name, nullptr, 0, detail))
                return false;
            continue;
        }
        // The source opens now, once: its size picks the way it is added, and its time is
        // the entry's.
        struct stat st;
        int fd = acceptableEntryName(name) ? openSource(fullPaths[i], st) : -1;
        if (fd < 0) {
            detail = failure;
            return false;
        }
        auto size = static_cast<uint64_t>(st.st_size);
        // Small files are read now and held until the archive is finalized, as long as they
        // fit the budget together; the others are read from their files at finalize, a block
        // at a time. So memory stays bounded whatever the input, and archives of many small
        // files avoid the C library handing the compressor's memory back to the system and
        // taking it again for every entry, which is slow.
        bool added = false;
        if (size <= heldBytesBudget - heldBytes) {
            unsigned char* bytes = nullptr;
            uint64_t read = 0;
            // The block read goes to libzip as it is, which frees it with the archive.
            added = readSource(fd, st, bytes, read);
            ::close(fd);
            added = added && addOwnedEntryBytes(name, bytes, read, detail);
            heldBytes += read;
        } else {
            ::close(fd);
            added = addFileEntry(name, fullPaths[i], size);
        }
        if (!added) {
            detail = failure;
            return false;
        }
        zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
        if (index < 0 || zip_file_set_comment(archive, static_cast<zip_uint64_t>(index),
                                              zipEntryComment, zipEntryCommentLength, 0) != 0) {
            detail = failure;
            return false;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), st.st_mtime, 0);
    }
    return true;
}

bool ZipArchive::readEntry(const std::string& name, bool caseSensitive,
                           std::vector<unsigned char>& bytes, bool& found, std::string& detail) {
    bytes.clear();
    found = false;
    if (!isOpen(this, 0))
        return false;
    zip_int64_t index =
        locate(archive, name, caseSensitive ? Match::WholePath : Match::WholePathNoCase);
    if (index < 0)
        return false;
    found = true;
    if (!readIndex(archive, static_cast<zip_uint64_t>(index), bytes)) {
        detail = formatDetail("Error extract the file :\"%s\" to memory.", name);
        return false;
    }
    return true;
}

bool ZipArchive::extractEntryToTemp(const std::string& entryPath, const std::string& accessWord,
                                    std::string& tempPath, std::string& detail) {
    tempPath.clear();
    if (accessWord != writeAccessWord()) {
        detail = "You have no access to write the source from memory!";
        return false;
    }
    std::vector<unsigned char> bytes;
    bool hasData = false;
    if (entryPath.empty() || entryPath.back() != '/') {
        bool found = false;
        std::string readDetail;
        if (!readEntry(entryPath, true, bytes, found, readDetail) && !found)
            return false;
        // An entry that is there but can't be read gives no data, like a folder entry.
        hasData = found && readDetail.empty();
    }
    std::string path = std::string(tempFilePath()) + "." + baseName(entryPath);
    int fd = -1;
    if (!createPrivateFile(path.c_str(), fd, detail))
        return false;
    // An empty entry still has data: it becomes an empty script file. The bytes go through the
    // descriptor made with the file, never through its name again.
    unsigned char none = 0;
    unsigned char* data = !hasData ? nullptr : bytes.empty() ? &none : bytes.data();
    bool ok =
        writeEntryFile(fd, path.c_str(), data, hasData ? bytes.size() : 0, accessWord, detail);
    if (!ok) {
        std::remove(path.c_str());
        return false;
    }
    tempPath = path;
    return ok;
}
