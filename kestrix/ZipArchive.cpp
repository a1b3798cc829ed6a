#include "ZipArchive.h"

#include "AccessWords.h"
#include "CentralDirectory.h"
#include "EntryFile.h"
#include "EntryFolders.h"
#include "FileUtils.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>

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
    files::NewFile* file = nullptr; // the archive's; it outlives the sink
    zip_int64_t position = 0;
    zip_int64_t length = 0;
    std::unique_ptr<char[]> buffer{new char[sinkBufferBytes]};
    zip_int64_t bufferStart = 0; // the file position of the buffer's first byte
    size_t buffered = 0;         // how many bytes of the buffer are to be written
    zip_error_t error;
};

bool flushSink(ReservedFileSink& sink) {
    bool ok = sink.file->writeAt(static_cast<uint64_t>(sink.bufferStart), sink.buffer.get(),
                                 sink.buffered);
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
            return sink.file->writeAt(static_cast<uint64_t>(at), data, len);
        sink.bufferStart = at;
    }
    auto offset = static_cast<size_t>(at - sink.bufferStart);
    std::memcpy(sink.buffer.get() + offset, data, len);
    sink.buffered = std::max(sink.buffered, offset + len);
    return true;
}

bool writeReservedBytes(files::NewFile& file) {
    static const char zeros[reservedBytes] = {};
    return file.resize(0) && file.writeAt(0, zeros, reservedBytes);
}

// An archive without entries: the reserved bytes and an end record that points after them.
bool writeEmptyArchive(files::NewFile& file) {
    char end[22] = {0x50, 0x4b, 0x05, 0x06};
    end[16] = reservedBytes & 0xff;
    end[17] = (reservedBytes >> 8) & 0xff;
    return writeReservedBytes(file) && file.writeAt(reservedBytes, end, sizeof end);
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
        if (!writeReservedBytes(*sink->file))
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
        if (!flushSink(*sink) || !sink->file->resize(static_cast<uint64_t>(sink->length)))
            return fail(ZIP_ER_WRITE);
        return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
        return 0;
    case ZIP_SOURCE_REMOVE:
        // libzip removes the file of an archive left without entries; the file stays a valid
        // empty archive instead.
        sink->buffered = 0;
        return writeEmptyArchive(*sink->file) ? 0 : fail(ZIP_ER_WRITE);
    case ZIP_SOURCE_FREE:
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

std::string lowerCase(const char* text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The entries by whole path with letter case ignored, each name giving its first entry as
// locate does: for finding many names in one archive.
std::unordered_map<std::string, zip_int64_t> entriesByPathNoCase(zip_t* za) {
    std::unordered_map<std::string, zip_int64_t> byPath;
    zip_int64_t count = zip_get_num_entries(za, 0);
    byPath.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* entry = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            byPath.emplace(lowerCase(entry), i);
    return byPath;
}

bool endsWithSlash(const std::string& s) {
    return !s.empty() && s.back() == '/';
}

const char* methodName(zip_int32_t method) {
    switch (method) {
    case ZIP_CM_BZIP2:
        return "bzip2";
    case ZIP_CM_LZMA:
        return "LZMA";
    case ZIP_CM_XZ:
        return "xz";
    case 93:
        return "zstd";
    case ZIP_CM_DEFLATE64:
        return "deflate64";
    case ZIP_CM_PPMD:
        return "PPMd";
    case ZIP_CM_IMPLODE:
        return "implode";
    default:
        return nullptr;
    }
}

std::string damagedReason(const zip_error_t* error) {
    switch (error ? zip_error_code_zip(error) : ZIP_ER_OK) {
    case ZIP_ER_CRC:
        return "is damaged (its data does not match its checksum)";
    case ZIP_ER_INCONS:
        return "is damaged (its data does not match its stored size)";
    default:
        return "is damaged (its data can't be read)";
    }
}

// Reads entry index to its end, handing each piece to `take` (bytes, count), which gives
// false with its own reason to stop. False with the reason when the entry is encrypted, uses a
// compression method that can't be read, or its data does not match the checksum and the size
// it declares: libzip checks the checksum and lets a stream that ends before its declared size
// pass, so the size is checked here, and reading stops as soon as the data runs past it.
template <class Take>
bool readEntryData(zip_t* za, zip_uint64_t index, Take take, std::string& reason) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        reason = damagedReason(zip_get_error(za));
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        reason = "is encrypted";
        return false;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
        const char* name = methodName(st.comp_method);
        reason = "is compressed with a method that can't be read (" +
                 (name ? std::string(name) : "method " + std::to_string(st.comp_method)) + ")";
        return false;
    }
    zip_file_t* file = zip_fopen_index(za, index, 0);
    if (!file) {
        reason = damagedReason(zip_get_error(za));
        return false;
    }
    constexpr zip_uint64_t chunkBytes = 1 << 16;
    // Filled by each read before it is used: no clearing.
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[chunkBytes]);
    bool ok = chunk != nullptr;
    if (!ok)
        reason = "could not be read (out of memory)";
    zip_uint64_t total = 0;
    while (ok) {
        zip_int64_t n = zip_fread(file, chunk.get(), chunkBytes);
        if (n < 0) {
            reason = damagedReason(zip_file_get_error(file));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        if (total > st.size) {
            reason = "is damaged (its data does not match its stored size)";
            ok = false;
            break;
        }
        ok = take(chunk.get(), static_cast<size_t>(n));
    }
    zip_fclose(file);
    if (ok && total != st.size) {
        reason = "is damaged (its data does not match its stored size)";
        ok = false;
    }
    return ok;
}

// Reads entry index whole; false with the reason when it can't be read or is damaged. The
// buffer grows with the data actually read, never by the size the archive declares, so a
// forged size can't make it allocate more than the entry holds.
bool readIndex(zip_t* za, zip_uint64_t index, std::vector<unsigned char>& bytes,
               std::string& reason) {
    bytes.clear();
    bool ok = false;
    try {
        ok = readEntryData(
            za, index,
            [&](const char* data, size_t n) {
                bytes.insert(bytes.end(), data, data + n);
                return true;
            },
            reason);
    } catch (...) {
        reason = "could not be read (out of memory)";
    }
    if (!ok)
        bytes.clear();
    return ok;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Writes entry index to a new file beside `fileName` in the open folder and renames it over
// that name only when the whole entry was read and its data checked out. The rename replaces
// the old file in one step, so the name holds the old or the new file at every moment and a
// failed rename keeps the old one. A failed entry leaves nothing behind; a link at the name is
// replaced, never written through; a folder, a read-only file and another user's file there
// are refused. `shown` is the target's text in reasons.
bool extractIndexInto(zip_t* za, zip_uint64_t index, files::Folder& folder,
                      const std::string& fileName, const std::string& shown, std::string& reason) {
    files::Info old = folder.info(fileName);
    if (old.kind == files::Kind::Folder) {
        reason = "would replace the folder " + quoted(shown);
        return false;
    }
    if (old.kind == files::Kind::File && !mayReplaceFile(old, shown, reason))
        return false;
    auto writeFailure = [&](const std::string& why) {
        return "could not be written to " + quoted(shown) + " (" + why + ")";
    };
    std::string why;
    std::unique_ptr<files::NewFile> file = folder.replace(fileName, why);
    if (!file) {
        reason = writeFailure(why);
        return false;
    }
    bool ok = readEntryData(
        za, index,
        [&](const char* data, size_t n) {
            if (!file->append(data, n)) {
                reason = writeFailure(file->failure());
                return false;
            }
            return true;
        },
        reason);
    // A failed entry leaves nothing behind: the new file goes with its object.
    if (ok && !file->commit()) {
        reason = writeFailure(file->failure());
        ok = false;
    }
    return ok;
}

// Names that entries may carry in archives the suite writes: not empty (no reader can extract
// an entry without a name), no leading "/", no "\\" and no ":" anywhere, and no ".." part,
// which would climb out of the folder the entry is extracted to.
// The reason a name can't be written, or "".
std::string entryNameProblem(const std::string& name) {
    if (name.empty())
        return "an entry needs a name";
    if (name.front() == '/')
        return "the name is absolute";
    if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
        return "the name holds \"\\\" or \":\"";
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0)
            return "the name has a \"..\" part";
        start = end + 1;
    }
    return "";
}

bool acceptableEntryName(const std::string& name) {
    return entryNameProblem(name).empty();
}

// ---- A file read only when the archive is finalized. Unlike libzip's own file source it
// passes on no file attributes, so the entry is recorded exactly like one made from the
// file's bytes (a regular file, read and write for all).
struct LazyFile {
    std::string path;
    uint64_t size = 0;
    std::unique_ptr<files::ReadFile> file;
    zip_error_t error;
};

// A source's answer to ZIP_SOURCE_STAT: size bytes, stored as they are, not encrypted.
zip_int64_t statOfStoredBytes(void* data, zip_uint64_t len, uint64_t size, zip_error_t* error) {
    auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, error);
    if (!st)
        return -1;
    zip_stat_init(st);
    st->size = st->comp_size = size;
    st->comp_method = ZIP_CM_STORE;
    st->encryption_method = ZIP_EM_NONE;
    st->valid =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    return sizeof(*st);
}

zip_int64_t lazyFileCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* file = static_cast<LazyFile*>(state);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_OPEN: {
        files::OpenRead status = files::OpenRead::Failed;
        std::string reason;
        file->file = files::fileSystem().openRead(file->path, status, reason);
        if (!file->file) {
            zip_error_set(&file->error, ZIP_ER_OPEN,
                          status == files::OpenRead::Missing ? ENOENT : 0);
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_READ: {
        std::int64_t n = file->file->read(data, static_cast<size_t>(len));
        if (n < 0) {
            zip_error_set(&file->error, ZIP_ER_READ, 0);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        file->file.reset();
        return 0;
    case ZIP_SOURCE_STAT:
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

// ---- A memory block holding an archive encoded: each read copies the range asked for out of
// the block and decodes the copy, so bytes libzip never reads are never decoded and the block
// stays as it is.
struct DecodingBlock {
    const unsigned char* block = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    ZipArchive::PartDecoder decode = nullptr;
    zip_error_t error;
};

zip_int64_t decodingBlockCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* source = static_cast<DecodingBlock*>(state);
    switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        uint64_t left = source->offset < source->size ? source->size - source->offset : 0;
        uint64_t n = len < left ? len : left;
        if (n > 0) {
            auto* bytes = static_cast<unsigned char*>(data);
            std::memcpy(bytes, source->block + source->offset, static_cast<size_t>(n));
            source->decode(bytes, source->offset, n, source->size);
            source->offset += n;
        }
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_SEEK: {
        zip_int64_t target =
            zip_source_seek_compute_offset(source->offset, source->size, data, len, &source->error);
        if (target < 0)
            return -1;
        source->offset = static_cast<uint64_t>(target);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(source->offset);
    case ZIP_SOURCE_STAT:
        return statOfStoredBytes(data, len, source->size, &source->error);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, len);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t* decodingBlockSource(const void* block, uint64_t size, ZipArchive::PartDecoder decode,
                                  zip_error_t* error) {
    auto* state = new DecodingBlock;
    state->block = static_cast<const unsigned char*>(block);
    state->size = size;
    state->decode = decode;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function_create(decodingBlockCallback, state, error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    return source;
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

// Opens the source for reading when it is a regular file (never waiting on a pipe), or nullptr
// with the reason.
std::unique_ptr<files::ReadFile> openSource(const std::string& path, std::string& reason) {
    files::OpenRead status = files::OpenRead::Failed;
    std::unique_ptr<files::ReadFile> file = files::fileSystem().openRead(path, status, reason);
    if (status == files::OpenRead::Folder || status == files::OpenRead::NotRegular)
        reason = "it is not a regular file";
    return file;
}

// Reads the open source to its end into a new malloc block (freed by the caller, or handed to
// libzip): one read for a file that keeps the size it had when opened.
bool readSource(files::ReadFile& file, unsigned char*& data, uint64_t& size) {
    data = nullptr;
    size = 0;
    // One byte more than the file holds, so the end shows in the first read when the size
    // stays; a file that grew meanwhile is read to its end all the same.
    size_t capacity = static_cast<size_t>(file.size()) + 1;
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
        std::int64_t n = file.read(block + done, want);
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

// The detail of an entry that was not extracted: its name and the reason.
std::string refusedEntry(const std::string& name, const std::string& reason) {
    return "The entry name: " + quoted(name) + " " + reason + "; it was not extracted.";
}

std::string unsafeNameDetail(const std::string& name) {
    return refusedEntry(name, "points outside the target folder (an absolute path, a drive "
                              "letter or \"..\")");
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

ZipArchive::~ZipArchive() {
    discard();
}

void ZipArchive::reset() {
    archive = nullptr;
    memorySource = nullptr;
    mode = Mode::Invalid;
    newFile.reset();
    heldBytes = 0;
    readBlock = nullptr;
    readBlockSize = 0;
    readBlockDecoder = nullptr;
    readPath.clear();
}

std::vector<bool> ZipArchive::namesWithNul(int64_t count) const {
    if (count <= 0)
        return {};
    if (readBlock) {
        const auto* block = static_cast<const unsigned char*>(readBlock);
        uint64_t size = readBlockSize;
        PartDecoder decode = readBlockDecoder;
        return entryNamesWithNul(
            [block, size, decode](uint64_t at, void* buffer, size_t n) {
                if (at > size || n > size - at)
                    return false;
                std::memcpy(buffer, block + at, n);
                if (decode)
                    decode(static_cast<unsigned char*>(buffer), at, n, size);
                return true;
            },
            size, static_cast<uint64_t>(count));
    }
    files::OpenRead status = files::OpenRead::Failed;
    std::string reason;
    std::unique_ptr<files::ReadFile> file = files::fileSystem().openRead(readPath, status, reason);
    if (!file)
        return std::vector<bool>(static_cast<size_t>(count), false);
    return entryNamesWithNul(
        [&file](uint64_t at, void* buffer, size_t n) {
            auto* bytes = static_cast<char*>(buffer);
            while (n > 0) {
                std::int64_t got = file->readAt(at, bytes, n);
                if (got <= 0)
                    return false;
                bytes += got;
                n -= static_cast<size_t>(got);
                at += static_cast<uint64_t>(got);
            }
            return true;
        },
        file->size(), static_cast<uint64_t>(count));
}

bool ZipArchive::isOpen(const ZipArchive* archive, int forWrite) {
    if (!archive || !archive->archive)
        return false;
    return archive->mode == (forWrite == 1 ? Mode::Writing : Mode::Reading);
}

bool ZipArchive::initFromMemory(const void* block, uint64_t size, std::string& detail,
                                PartDecoder decode) {
    detail.clear();
    discard();
    // A block too short for the end record is no archive (libzip would take an empty block
    // as an archive without entries).
    if (block == nullptr || size < endRecordSize) {
        detail = "Error init mz_zip_archive from package memory block.";
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = decode ? decodingBlockSource(block, size, decode, &error)
                                  : zip_source_buffer_create(block, size, 0, &error);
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
    readBlock = block;
    readBlockSize = size;
    readBlockDecoder = decode;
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
    discard();
    if (forWrite == 0) {
        int err = 0;
        zip_t* za = path.empty() ? nullptr : zip_open(path.c_str(), ZIP_RDONLY, &err);
        if (!za) {
            std::string reason = "no path was given";
            if (!path.empty()) {
                zip_error_t error;
                zip_error_init_with_code(&error, err);
                reason = zip_error_strerror(&error);
                zip_error_fini(&error);
            }
            detail = "The archive: " + quoted(path) + " can't be read (" + reason + ").";
            return false;
        }
        archive = za;
        mode = Mode::Reading;
        readPath = path;
        return true;
    }
    // The archive is written to a new file beside the target and renamed over it when it is
    // complete (close), so a failed write leaves the old file as it was. A link at the path
    // keeps pointing where it did: the file it names is the one replaced.
    files::FileSystem& fs = files::fileSystem();
    std::string target = path;
    if (!path.empty() && fs.info(path, false).kind == files::Kind::Link) {
        std::error_code ec;
        auto resolved = std::filesystem::canonical(path, ec);
        if (!ec)
            target = resolved.string();
    }
    auto refuse = [&](const std::string& reason) {
        detail = "The archive: " + quoted(path) + " can't be written (" + reason + ").";
        return false;
    };
    // What could not be opened for writing in place is refused now, as before; so is anything
    // but a regular file (a pipe or a device), which the new archive would replace.
    if (path.empty())
        return refuse("no path was given");
    files::Info there = fs.info(target, true);
    if (there.kind == files::Kind::Folder)
        return refuse("it is a folder");
    if (there.kind != files::Kind::Missing && there.kind != files::Kind::File)
        return refuse("it is not a regular file");
    if (there.kind == files::Kind::File && !there.weMayWrite)
        return refuse("the file is read-only");
    std::string why;
    std::unique_ptr<files::NewFile> file = fs.replace(target, why);
    if (!file)
        return refuse(why);
    if (!writeReservedBytes(*file))
        return refuse(file->failure());
    auto* sink = new ReservedFileSink;
    sink->file = file.get();
    zip_error_init(&sink->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(sinkCallback, sink, &error);
    if (!source) {
        zip_error_fini(&sink->error);
        delete sink;
        zip_error_fini(&error);
        return refuse("out of memory");
    }
    zip_t* za = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
    std::string reason = za ? "" : zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(source); // the new file goes with `file`
        return refuse(reason);
    }
    archive = za;
    mode = Mode::Writing;
    newFile = std::move(file);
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
        reset();
        return true;
    }
    if (!isOpen(this, 1)) {
        detail = "Error finalize the mz_zip_archive handle after writing.";
        return false;
    }
    CompressorRoom room;
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        reset(); // removes the new file
        detail = "Error finalize the mz_zip_archive handle after writing.";
        return false;
    }
    std::unique_ptr<files::NewFile> file = std::move(newFile);
    reset();
    if (!file->commit()) {
        detail = "Error close the mz_zip_archive handle after writing & finalizing.";
        return false;
    }
    return true;
}

void ZipArchive::discard() {
    if (isOpen(this, 1)) {
        zip_discard(archive); // the new file goes in reset()
    } else if (isOpen(this, 0)) {
        zip_discard(archive);
    }
    reset();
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

namespace {

// Extracts entry index under `name` below the folder: makes the entry's folders from the
// folder down, never through a link, then writes the file (not for a folder entry). A negative
// index is an entry the archive does not hold, refused once its folders are made.
bool extractNamed(zip_t* za, zip_int64_t index, const std::string& name, const std::string& folder,
                  std::string& detail) {
    if (name.empty()) {
        detail = refusedEntry(name, "is empty");
        return false;
    }
    if (name.find('\0') != std::string::npos) {
        detail = refusedEntry(name, "holds a NUL byte");
        return false;
    }
    if (isUnsafeEntryName(name)) {
        detail = unsafeNameDetail(name);
        return false;
    }
    std::vector<std::string> parts = entryNameParts(name);
    std::string fileName;
    if (!endsWithSlash(name)) {
        if (parts.empty()) {
            detail = refusedEntry(name, "names no file");
            return false;
        }
        fileName = parts.back();
        parts.pop_back();
    }
    std::string reason;
    std::unique_ptr<files::Folder> entryFolder = openEntryFolder(folder, parts, reason);
    if (!entryFolder) {
        detail = refusedEntry(name, reason);
        return false;
    }
    bool ok = true;
    if (!fileName.empty()) {
        if (index < 0)
            reason = "is not in the archive";
        std::string shown =
            folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
        ok = index >= 0 && extractIndexInto(za, static_cast<zip_uint64_t>(index), *entryFolder,
                                            fileName, shown, reason);
    }
    if (!ok)
        detail = refusedEntry(name, reason);
    return ok;
}

} // namespace

bool ZipArchive::extractEntry(const std::string& entryName, const std::string& folder,
                              std::string& detail) {
    zip_int64_t index = isOpen(this, 0) ? locate(archive, entryName, Match::WholePathNoCase) : -1;
    if (index >= 0 && namesWithNul(zip_get_num_entries(archive, 0))[static_cast<size_t>(index)]) {
        detail = refusedEntry(entryName, "holds a NUL byte");
        return false;
    }
    return extractNamed(archive, index, entryName, folder, detail);
}

bool ZipArchive::extractAll(const std::string& folder, std::string& detail) {
    zip_int64_t count = isOpen(this, 0) ? zip_get_num_entries(archive, 0) : 0;
    if (count <= 0) {
        detail = "The zip file is empty";
        return false;
    }
    std::vector<bool> nulNames = namesWithNul(count);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        std::string name = raw ? raw : "";
        if (nulNames[static_cast<size_t>(i)]) {
            detail = refusedEntry(name, "holds a NUL byte");
            return false;
        }
        if (!extractNamed(archive, i, name, folder, detail))
            return false;
    }
    return true;
}

bool ZipArchive::extractListed(const std::vector<std::string>& entryNames,
                               const std::string& folder, std::string& detail) {
    if (entryNames.empty()) {
        detail = "The target file path array or the file path in zip array parameter is empty";
        return false;
    }
    if (!isOpen(this, 0)) {
        for (const auto& name : entryNames)
            if (!extractEntry(name, folder, detail))
                return false;
        return true;
    }
    // The names are found through one index of the entries, and the names stored with a NUL
    // byte read once, whatever the number of names given.
    const auto byPath = entriesByPathNoCase(archive);
    const std::vector<bool> nulNames = namesWithNul(zip_get_num_entries(archive, 0));
    for (const auto& name : entryNames) {
        // A name holding a NUL byte matches no entry, as in locate.
        auto hit = name.find('\0') == std::string::npos ? byPath.find(lowerCase(name.c_str()))
                                                        : byPath.end();
        zip_int64_t index = hit == byPath.end() ? -1 : hit->second;
        if (index >= 0 && nulNames[static_cast<size_t>(index)]) {
            detail = refusedEntry(name, "holds a NUL byte");
            return false;
        }
        if (!extractNamed(archive, index, name, folder, detail))
            return false;
    }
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
        auto refuse = [&](const std::string& reason) {
            detail = "The file: " + quoted(fullPaths[i]) + " can't be added as " + quoted(name) +
                     " (" + reason + ").";
            return false;
        };
        std::string nameProblem = entryNameProblem(name);
        if (!nameProblem.empty())
            return refuse(nameProblem);
        if (endsWithSlash(fullPaths[i])) {
            if (!addEntryBytes(name, nullptr, 0, detail))
                return refuse(zip_strerror(archive));
            continue;
        }
        // A file's data under a folder's name would be lost: readers make a folder of it.
        if (endsWithSlash(name))
            return refuse("a name ending with \"/\" is a folder's, and a file's data would be "
                          "lost");
        // The source opens now, once: its size picks the way it is added, and its time is
        // the entry's.
        std::string sourceProblem;
        std::unique_ptr<files::ReadFile> source = openSource(fullPaths[i], sourceProblem);
        if (!source)
            return refuse(sourceProblem);
        uint64_t size = source->size();
        std::int64_t modified = source->modified();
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
            added = readSource(*source, bytes, read);
            source.reset();
            added = added && addOwnedEntryBytes(name, bytes, read, detail);
            heldBytes += read;
        } else {
            source.reset();
            added = addFileEntry(name, fullPaths[i], size);
        }
        if (!added)
            return refuse(zip_error_code_zip(zip_get_error(archive)) != ZIP_ER_OK
                              ? zip_strerror(archive)
                              : "the file can't be read");
        zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
        if (index < 0 || zip_file_set_comment(archive, static_cast<zip_uint64_t>(index),
                                              zipEntryComment, zipEntryCommentLength, 0) != 0)
            return refuse(zip_strerror(archive));
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), static_cast<time_t>(modified),
                           0);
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
    std::string reason;
    if (!readIndex(archive, static_cast<zip_uint64_t>(index), bytes, reason)) {
        detail = "The entry name: " + quoted(name) + " " + reason + "; it was not read.";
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
        // An entry that is there but can't be read whole, as it declares itself, is refused
        // with its reason: a damaged script is never sourced.
        if (!readEntry(entryPath, true, bytes, found, detail))
            return false;
        hasData = true;
    }
    // Without a safe temporary folder, or when no file can be made in it, the working folder
    // is used.
    files::FileSystem& fs = files::fileSystem();
    std::string folder = fs.temporaryFolder();
    if (folder.empty())
        std::printf("GetTempPath failed with error %d.\n", EACCES);
    std::string path, why;
    std::unique_ptr<files::NewFile> file =
        fs.createTemporary(folder, "." + baseName(entryPath), path, why);
    if (!file && !folder.empty()) {
        std::printf("GetTempFileName failed with error %d.\n", errno);
        folder.clear();
        file = fs.createTemporary(folder, "." + baseName(entryPath), path, why);
    }
    if (!file) {
        detail =
            formatDetail("Unable to create the temporary file: \"%s\"",
                         (folder.empty() ? "~KX" : folder + "/~KX") + "*." + baseName(entryPath)) +
            " (" + why + ").";
        return false;
    }
    // An empty entry still has data: it becomes an empty script file. The bytes go to the file
    // made for them, never through its name again.
    unsigned char none = 0;
    unsigned char* data = !hasData ? nullptr : bytes.empty() ? &none : bytes.data();
    bool ok =
        writeEntryFile(*file, path.c_str(), data, hasData ? bytes.size() : 0, accessWord, detail);
    if (!ok)
        return false; // the file goes with its object
    tempPath = path;
    return ok;
}
