/*
 * Path-text helpers plus the loader's whole-file read and write routes. With a piece callback,
 * readWholeFile goes through files::readFile, which fills a BlockSink and calls back after each
 * piece. Without one, readAtOnce reads into the sink's block in as few reads as it can. The sink
 * owns the block until take() hands it to the caller, and its destructor frees any block not
 * taken. writeWholeFile writes through the file system's replace, append and commit.
 */
#include "FileUtils.h"

#include <files/FileSystem.h>

#include <cstdint>
#include <memory>
#include <new>

namespace {

bool endsWithSlash(const std::string& path) {
    return !path.empty() && path.back() == '/';
}

std::string::size_type lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

} // namespace

std::string formatDetail(const char* format, const std::string& path) {
    // The text grows with the path; nothing is cut.
    std::string out;
    for (const char* p = format; *p; ++p) {
        // Only the two characters "%s" are replaced; any other "%" is copied as it is, and a lone
        // "%" at the end is safe because p[1] is then the terminator.
        if (p[0] == '%' && p[1] == 's') {
            out += path;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string baseName(const std::string& path) {
    std::string copy = path;
    // A trailing slash is dropped first, so "a/b/" gives "b" and not an empty name.
    if (endsWithSlash(copy))
        copy.pop_back();
    auto pos = lastSeparator(copy);
    return pos == std::string::npos ? copy : copy.substr(pos + 1);
}

std::string stemName(const std::string& path) {
    std::string base = baseName(path);
    // A path ending in a slash names a folder, and its base keeps any dot: "x/v1.2/" gives "v1.2".
    if (base.empty() || endsWithSlash(path))
        return base;
    auto dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
    if (path.empty() || endsWithSlash(path))
        return "";
    auto dot = path.rfind('.');
    return dot == std::string::npos ? "" : path.substr(dot + 1);
}

bool makeDir(const std::string& folder, std::string& detail) {
    detail.clear();
    if (folder.empty()) {
        detail = "The dir parameter is empty.";
        return false;
    }
    files::fileSystem().makeFolders(folder);
    return true;
}

std::string intToString(int32_t value) {
    return std::to_string(value);
}

bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail) {
    return readWholeFile(path, block, size, detail, nullptr);
}

namespace {

// Reads into a new[] block of the file's size, handing each piece on as it comes.
class BlockSink final : public files::ReadSink {
  public:
    explicit BlockSink(ReadPieceFn piece) : piece_(piece) {}
    ~BlockSink() override { delete[] block_; }
    unsigned char* room(uint64_t fileSize, uint64_t count) override {
        // The file's size is recorded even when no room is given, so readWholeFile can tell an
        // empty file from a failed allocation.
        size_ = fileSize;
        if (count == 0)
            return nullptr; // an empty file holds nothing to read
        // Every byte is read over, so the block is not cleared first.
        block_ = new (std::nothrow) unsigned char[static_cast<std::size_t>(count)];
        return block_;
    }
    void read(uint64_t offset, uint64_t count) override {
        // The offset counts from the start of the whole block, so the callback sees each piece at
        // its place in the file along with the file's size.
        if (piece_)
            piece_(block_ + offset, offset, count, size_);
    }
    unsigned char* take() {
        // Taking the block clears the member, so the destructor does not free what the caller now
        // owns.
        unsigned char* block = block_;
        block_ = nullptr;
        return block;
    }
    uint64_t size() const { return size_; }

  private:
    ReadPieceFn piece_;
    unsigned char* block_ = nullptr;
    uint64_t size_ = 0;
};

// Reads the regular file whole into the sink's room with as few reads as the system allows:
// for a caller that takes no pieces, so that a large file costs one system call, not one per
// piece.
files::ReadStatus readAtOnce(const std::string& path, BlockSink& sink) {
    files::OpenRead opened = files::OpenRead::Failed;
    std::string reason;
    std::unique_ptr<files::ReadFile> file = files::fileSystem().openRead(path, opened, reason);
    switch (opened) {
    case files::OpenRead::Opened:
        break;
    case files::OpenRead::Missing:
        return files::ReadStatus::Missing;
    case files::OpenRead::Folder:
        return files::ReadStatus::Folder;
    case files::OpenRead::NotRegular:
        return files::ReadStatus::NotRegular;
    case files::OpenRead::Failed:
        return files::ReadStatus::CannotOpen;
    }
    uint64_t count = file->size();
    // The room is asked for the whole size at once; a zero size gets no room and ends as Refused.
    unsigned char* room = sink.room(count, count);
    if (!room)
        return files::ReadStatus::Refused;
    for (uint64_t done = 0; done < count;) {
        std::int64_t n = file->read(room + done, static_cast<std::size_t>(count - done));
        if (n < 0)
            return files::ReadStatus::Failed;
        // A zero-byte read before the expected count means the file ended early.
        if (n == 0)
            return files::ReadStatus::Short;
        done += static_cast<uint64_t>(n);
    }
    return files::ReadStatus::Read;
}

} // namespace

bool readWholeFile(const char* path, unsigned char*& block, uint64_t& size, std::string& detail,
                   ReadPieceFn piece) {
    detail.clear();
    block = nullptr;
    size = 0;
    std::string p = path ? path : "";
    // A path ending in "/" counts as success with no block and size 0, the same way writeWholeFile
    // treats such a path as a folder.
    if (endsWithSlash(p))
        return true;
    BlockSink sink(piece);
    files::ReadStatus status =
        piece ? files::readFile(files::fileSystem(), p, UINT64_MAX, sink) : readAtOnce(p, sink);
    switch (status) {
    case files::ReadStatus::Read:
        block = sink.take();
        size = sink.size();
        return true;
    case files::ReadStatus::Missing:
    case files::ReadStatus::CannotOpen:
    case files::ReadStatus::Folder:
        detail = formatDetail("Unable open the file: \"%s\" to read.", p);
        return false;
    case files::ReadStatus::NotRegular:
        detail = formatDetail("The file: \"%s\" is not a regular file.", p);
        return false;
    case files::ReadStatus::Refused:
        // Refused with size 0 means an empty file, since no room was asked; any other size means
        // the block could not be allocated.
        detail = sink.size() == 0 ? formatDetail("The file: \"%s\" is empty.", p)
                                  : formatDetail("Not enough memory to read the file: \"%s\".", p);
        return false;
    case files::ReadStatus::Short:
    case files::ReadStatus::Failed:
        break;
    }
    detail = formatDetail("Error reading the file: \"%s\".", p);
    return false;
}

bool writeWholeFile(const char* path, const unsigned char* data, uint64_t size,
                    std::string& detail) {
    detail.clear();
    std::string p = path ? path : "";
    if (data == nullptr) {
        if (endsWithSlash(p))
            return makeDir(p.substr(0, p.size() - 1), detail);
        detail = "The memory data is NULL.";
        return false;
    }
    files::FileSystem& fs = files::fileSystem();
    std::string reason;
    std::unique_ptr<files::NewFile> file =
        p.empty() || fs.info(p, true).kind == files::Kind::Folder ? nullptr : fs.replace(p, reason);
    if (!file) {
        detail = formatDetail("Unable open the file: \"%s\" to write.", p);
        return false;
    }
    if (!file->append(data, static_cast<std::size_t>(size)) || !file->commit()) {
        detail = formatDetail("Error writing the file: \"%s\".", p);
        return false;
    }
    return true;
}
