#include "ZipArchive.h"

#include "AccessWords.h"
#include "CentralDirectory.h"
#include "EntryFile.h"
#include "EntryFolders.h"
#include "FileUtils.h"
#include "ZipSources.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

const char zipEntryComment[] = "Kestrix suite archive";
const uint16_t zipEntryCommentLength = static_cast<uint16_t>(std::strlen(zipEntryComment));

namespace {

constexpr uint64_t endRecordSize = 22; // the end of central directory record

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
    mode = Mode::Invalid;
    newFile.reset();
    heldBytes = 0;
    readBytes = nullptr;
}

std::vector<bool> ZipArchive::namesWithNul(int64_t count) const {
    if (count <= 0 || !readBytes)
        return {};
    ArchiveBytes* bytes = readBytes;
    return entryNamesWithNul(
        [bytes](uint64_t at, void* buffer, size_t n) { return bytes->readWhole(at, buffer, n); },
        bytes->size(), static_cast<uint64_t>(count));
}

bool ZipArchive::isOpen(const ZipArchive* archive, Mode mode) {
    return archive && archive->archive && archive->mode == mode;
}

bool ZipArchive::openOverBytes(std::unique_ptr<ArchiveBytes> bytes, std::string& reason) {
    ArchiveBytes* held = bytes.get();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = archiveBytesSource(std::move(bytes), &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!za) {
        reason = zip_error_strerror(&error);
        if (source)
            zip_source_free(source); // frees the bytes
    }
    zip_error_fini(&error);
    if (!za)
        return false;
    archive = za;
    mode = Mode::Reading;
    readBytes = held;
    return true;
}

bool ZipArchive::initFromMemory(const void* block, uint64_t size, std::string& detail,
                                PartDecoder decode) {
    detail.clear();
    discard();
    // A block too short for the end record is no archive (libzip would take an empty block
    // as an archive without entries).
    std::string reason;
    if (block == nullptr || size < endRecordSize ||
        !openOverBytes(blockBytes(block, size, decode), reason)) {
        detail = "Error init mz_zip_archive from package memory block.";
        return false;
    }
    return true;
}

bool ZipArchive::hasEntry(const ZipArchive* archive, const std::string& name, std::string& detail) {
    if (name.empty()) {
        detail = "The searching script name should not be empty.";
        return false;
    }
    if (!isOpen(archive, Mode::Reading)) {
        detail = "The package is not loaded beforehand.";
        return false;
    }
    return locate(archive->archive, name, Match::FileNameNoCase) >= 0;
}

namespace {

// libzip's text of an error without a system error.
std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Opens the archive file for reading, or nullptr with the reason in libzip's words, as its own
// file source gives them.
std::unique_ptr<files::ReadFile> openArchiveFile(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "no path was given";
        return nullptr;
    }
    files::OpenRead status = files::OpenRead::Failed;
    std::string why;
    std::unique_ptr<files::ReadFile> file = files::fileSystem().openRead(path, status, why);
    if (status == files::OpenRead::Missing)
        reason = zipErrorText(ZIP_ER_NOENT);
    else if (status == files::OpenRead::Folder || status == files::OpenRead::NotRegular)
        reason = zipErrorText(ZIP_ER_OPNOTSUPP); // libzip reads no folder, pipe or device
    else if (!file)
        reason = "Can't open file" + (why.empty() ? "" : ": " + why);
    return file;
}

// The file a new archive replaces: the path's, or the one a link at the path points to, so the
// link keeps pointing where it did. A link that leads nowhere is itself replaced.
std::string replacedFile(files::FileSystem& fs, const std::string& path) {
    std::string resolved;
    if (fs.info(path, false).kind == files::Kind::Link && fs.resolveLinks(path, resolved))
        return resolved;
    return path;
}

// Why the file at the path can't be replaced by a new archive, or "". What could not be
// opened for writing in place is refused, and so is anything but a regular file (a pipe or a
// device), which the new archive would replace.
std::string replacementProblem(files::FileSystem& fs, const std::string& target) {
    files::Info there = fs.info(target, true);
    if (there.kind == files::Kind::Folder)
        return "it is a folder";
    if (there.kind != files::Kind::Missing && there.kind != files::Kind::File)
        return "it is not a regular file";
    if (there.kind == files::Kind::File && !there.weMayWrite)
        return "the file is read-only";
    return "";
}

// Starts libzip writing a new archive to the file; nullptr with the reason.
zip_t* startNewArchive(files::NewFile& file, std::string& reason) {
    if (!writeReservedBytes(file)) {
        reason = file.failure();
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = newArchiveSink(file, &error);
    zip_t* za = source ? zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!source)
        reason = "out of memory";
    else if (!za)
        reason = zip_error_strerror(&error);
    if (source && !za)
        zip_source_free(source);
    zip_error_fini(&error);
    return za;
}

} // namespace

bool ZipArchive::openForReading(const std::string& path, std::string& detail) {
    detail.clear();
    discard();
    std::string reason;
    std::unique_ptr<files::ReadFile> file = openArchiveFile(path, reason);
    if (!file || !openOverBytes(fileBytes(std::move(file)), reason)) {
        detail = "The archive: " + quoted(path) + " can't be read (" + reason + ").";
        return false;
    }
    return true;
}

bool ZipArchive::openForWriting(const std::string& path, std::string& detail) {
    detail.clear();
    discard();
    auto refuse = [&](const std::string& reason) {
        detail = "The archive: " + quoted(path) + " can't be written (" + reason + ").";
        return false;
    };
    if (path.empty())
        return refuse("no path was given");
    // The archive is written to a new file beside the target and renamed over it when it is
    // complete (close), so a failed write leaves the old file as it was.
    files::FileSystem& fs = files::fileSystem();
    std::string target = replacedFile(fs, path);
    std::string reason = replacementProblem(fs, target);
    if (!reason.empty())
        return refuse(reason);
    std::unique_ptr<files::NewFile> file = fs.replace(target, reason);
    if (!file)
        return refuse(reason);
    zip_t* za = startNewArchive(*file, reason);
    if (!za)
        return refuse(reason); // the new file goes with `file`
    archive = za;
    mode = Mode::Writing;
    newFile = std::move(file);
    return true;
}

bool ZipArchive::close(std::string& detail) {
    detail.clear();
    if (isOpen(this, Mode::Writing))
        return finishWriting(detail);
    if (!isOpen(this, Mode::Reading)) {
        detail = "Error close the mz_zip_archive handle after reading.";
        return false;
    }
    zip_discard(archive); // also frees the source; a memory block stays with its owner
    reset();
    return true;
}

bool ZipArchive::finishWriting(std::string& detail) {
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
    if (archive)
        zip_discard(archive); // a new file goes in reset()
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
    if (!isOpen(archive, Mode::Reading)) {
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
    zip_int64_t index =
        isOpen(this, Mode::Reading) ? locate(archive, entryName, Match::WholePathNoCase) : -1;
    if (index >= 0 && namesWithNul(zip_get_num_entries(archive, 0))[static_cast<size_t>(index)]) {
        detail = refusedEntry(entryName, "holds a NUL byte");
        return false;
    }
    return extractNamed(archive, index, entryName, folder, detail);
}

bool ZipArchive::extractAll(const std::string& folder, std::string& detail) {
    zip_int64_t count = isOpen(this, Mode::Reading) ? zip_get_num_entries(archive, 0) : 0;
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
    if (!isOpen(this, Mode::Reading)) {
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
    if (size > 0 && isOpen(this, Mode::Writing)) {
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
    if (!isOpen(this, Mode::Writing) || !acceptableEntryName(inZipPath)) {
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
        std::string reason;
        if (!addFile(fullPaths[i], inZipPaths[i], reason)) {
            detail = "The file: " + quoted(fullPaths[i]) + " can't be added as " +
                     quoted(inZipPaths[i]) + " (" + reason + ").";
            return false;
        }
    }
    return true;
}

bool ZipArchive::addFile(const std::string& fullPath, const std::string& name,
                         std::string& reason) {
    reason = entryNameProblem(name);
    if (!reason.empty())
        return false;
    if (endsWithSlash(fullPath)) {
        std::string ignored;
        if (addEntryBytes(name, nullptr, 0, ignored))
            return true;
        reason = zip_strerror(archive);
        return false;
    }
    // A file's data under a folder's name would be lost: readers make a folder of it.
    if (endsWithSlash(name)) {
        reason = "a name ending with \"/\" is a folder's, and a file's data would be lost";
        return false;
    }
    // The source opens now, once: its size picks the way it is added, and its time is the
    // entry's.
    std::unique_ptr<files::ReadFile> source = openSource(fullPath, reason);
    if (!source)
        return false;
    std::int64_t modified = source->modified();
    return addFileData(std::move(source), fullPath, name, reason) &&
           markFileEntry(name, modified, reason);
}

bool ZipArchive::addFileData(std::unique_ptr<files::ReadFile> source, const std::string& fullPath,
                             const std::string& name, std::string& reason) {
    // Small files are read now and held until the archive is finalized, as long as they fit the
    // budget together; the others are read from their files at finalize, a block at a time. So
    // memory stays bounded whatever the input, and archives of many small files avoid the C
    // library handing the compressor's memory back to the system and taking it again for every
    // entry, which is slow.
    uint64_t size = source->size();
    bool added = false;
    if (size <= heldBytesBudget - heldBytes) {
        unsigned char* bytes = nullptr;
        uint64_t read = 0;
        std::string ignored;
        // The block read goes to libzip as it is, which frees it with the archive.
        added = readSource(*source, bytes, read);
        source.reset();
        added = added && addOwnedEntryBytes(name, bytes, read, ignored);
        heldBytes += read;
    } else {
        source.reset();
        added = addFileEntry(name, fullPath, size);
    }
    if (!added)
        reason = zip_error_code_zip(zip_get_error(archive)) != ZIP_ER_OK ? zip_strerror(archive)
                                                                         : "the file can't be read";
    return added;
}

bool ZipArchive::markFileEntry(const std::string& name, std::int64_t modified,
                               std::string& reason) {
    zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0 || zip_file_set_comment(archive, static_cast<zip_uint64_t>(index),
                                          zipEntryComment, zipEntryCommentLength, 0) != 0) {
        reason = zip_strerror(archive);
        return false;
    }
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), static_cast<time_t>(modified), 0);
    return true;
}

bool ZipArchive::readEntry(const std::string& name, bool caseSensitive,
                           std::vector<unsigned char>& bytes, bool& found, std::string& detail) {
    bytes.clear();
    found = false;
    if (!isOpen(this, Mode::Reading))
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
