/*
 * Wraps a real file system so that one chosen fault strikes only on paths that contain a chosen
 * text, and counts each strike. Opening or creating a file goes to the inner file system first.
 * hits() then decides whether the result is wrapped in FaultyNewFile (full disk, refused commit)
 * or ShortReadFile (early end). Folders returned by openFolders are wrapped too, so files made
 * inside them also pass through faulty(). Folder creation is refused before the inner file system
 * sees it, and swapPluginFileSystem puts such a wrapper into a loaded plug-in library through that
 * library's exported swap function.
 */
#include "FaultFileSystem.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

const char kNoSpace[] = "No space left on device";
const char kNotPermitted[] = "Operation not permitted";
const char kDenied[] = "Permission denied";
// The byte count a no-space file may reach: a 16-byte write at 0 ends at 16 and succeeds, but a
// write of 8 bytes at 10 ends at 18 and fails.
constexpr std::uint64_t kRoomOnDisk = 16;

// A new file on a disk that fills up, or whose rename is refused.
class FaultyNewFile final : public files::NewFile {
  public:
    FaultyNewFile(std::unique_ptr<files::NewFile> inner, bool noSpace, bool renameRefused)
        : inner_(std::move(inner)), noSpace_(noSpace), renameRefused_(renameRefused) {}
    using files::NewFile::append;
    // Appends at end_, the highest offset written or resized to so far, so that append and writeAt
    // agree on where the file ends.
    bool append(const void* data, std::size_t size) override { return writeAt(end_, data, size); }
    bool writeAt(std::uint64_t at, const void* data, std::size_t size) override {
        // The check is on where the write ends, not where it starts, and a refused write never
        // reaches the inner file.
        if (noSpace_ && at + size > kRoomOnDisk) {
            failure_ = kNoSpace;
            return false;
        }
        if (!inner_->writeAt(at, data, size))
            return false;
        end_ = std::max(end_, at + size);
        return true;
    }
    bool resize(std::uint64_t size) override {
        if (noSpace_ && size > kRoomOnDisk) {
            failure_ = kNoSpace;
            return false;
        }
        end_ = size;
        return inner_->resize(size);
    }
    bool commit() override {
        if (renameRefused_) {
            failure_ = kNotPermitted;
            return false; // the inner file goes with its object
        }
        return inner_->commit();
    }
    // A fault recorded here comes first; otherwise the inner file's own reason is given.
    std::string failure() const override { return failure_.empty() ? inner_->failure() : failure_; }

  private:
    std::unique_ptr<files::NewFile> inner_;
    bool noSpace_, renameRefused_;
    std::uint64_t end_ = 0;
    std::string failure_;
};

// A file that seems to end after half its bytes.
class ShortReadFile final : public files::ReadFile {
  public:
    explicit ShortReadFile(std::unique_ptr<files::ReadFile> inner)
        : inner_(std::move(inner)), end_(inner_->size() / 2) {}
    std::uint64_t size() const override { return inner_->size(); }
    std::int64_t modified() const override { return inner_->modified(); }
    std::int64_t read(void* into, std::size_t size) override {
        // Each read is capped to what is left, so position_ never passes end_ and left cannot
        // wrap; at the cut, left is 0 and the inner file is asked for 0 bytes.
        std::uint64_t left = end_ - position_;
        std::int64_t n = inner_->read(into, size < left ? size : static_cast<std::size_t>(left));
        if (n > 0)
            position_ += static_cast<std::uint64_t>(n);
        return n;
    }
    std::int64_t readAt(std::uint64_t at, void* into, std::size_t size) override {
        // A read starting at or past the cut reports end of file; readAt(2) for 10 bytes of a
        // 9-byte file asks the inner file for 2.
        if (at >= end_)
            return 0;
        std::uint64_t left = end_ - at;
        return inner_->readAt(at, into, size < left ? size : static_cast<std::size_t>(left));
    }

  private:
    std::unique_ptr<files::ReadFile> inner_;
    std::uint64_t end_;
    std::uint64_t position_ = 0;
};

} // namespace

bool FaultFileSystem::hits(FileFault fault, const std::string& path) {
    // An empty where_ matches every path, because finding an empty string returns 0.
    if (fault_ != fault || path.find(where_) == std::string::npos)
        return false;
    ++hits_;
    return true;
}

std::unique_ptr<files::NewFile> FaultFileSystem::faulty(std::unique_ptr<files::NewFile> file,
                                                        const std::string& path) {
    if (!file)
        return file;
    // Only one fault is set at a time, so at most one of these is true, and that one is counted
    // once for this file.
    bool noSpace = hits(FileFault::NoSpace, path);
    bool renameRefused = hits(FileFault::RenameRefused, path);
    if (!noSpace && !renameRefused)
        return file;
    return std::make_unique<FaultyNewFile>(std::move(file), noSpace, renameRefused);
}

std::unique_ptr<files::ReadFile>
FaultFileSystem::openRead(const std::string& path, files::OpenRead& status, std::string& reason) {
    std::unique_ptr<files::ReadFile> file = inner_.openRead(path, status, reason);
    // Only a successful open is wrapped and counted; a failed open keeps the inner status and
    // reason.
    if (file && hits(FileFault::ShortRead, path))
        return std::make_unique<ShortReadFile>(std::move(file));
    return file;
}

std::unique_ptr<files::NewFile> FaultFileSystem::replace(const std::string& path,
                                                         std::string& reason) {
    return faulty(inner_.replace(path, reason), path);
}

std::unique_ptr<files::NewFile> FaultFileSystem::createTemporary(const std::string& folder,
                                                                 const std::string& tail,
                                                                 std::string& path,
                                                                 std::string& reason) {
    std::unique_ptr<files::NewFile> file = inner_.createTemporary(folder, tail, path, reason);
    // The path is matched after the inner call fills it in, so where_ is tested against the
    // generated temporary name.
    return faulty(std::move(file), path);
}

namespace {

// A folder whose new files get the faults of the file system.
class FaultyFolder final : public files::Folder {
  public:
    FaultyFolder(std::unique_ptr<files::Folder> inner, FaultFileSystem& fs, std::string path)
        : inner_(std::move(inner)), fs_(fs), path_(std::move(path)) {}
    files::Info info(const std::string& name) override { return inner_->info(name); }
    std::unique_ptr<files::NewFile> replace(const std::string& name, std::string& reason) override {
        // The folder's path joined with the name is matched, so where_ can pick out one file
        // inside an opened folder.
        return fs_.faulty(inner_->replace(name, reason), path_ + "/" + name);
    }

  private:
    std::unique_ptr<files::Folder> inner_;
    FaultFileSystem& fs_;
    std::string path_;
};

} // namespace

std::unique_ptr<files::Folder> FaultFileSystem::openFolders(const std::string& root,
                                                            const std::vector<std::string>& parts,
                                                            bool make,
                                                            files::FolderFailure& failure) {
    std::string path = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Joins each part with a single separator: root "/tmp/" with parts {"a","b"} gives
        // "/tmp/a" and then "/tmp/a/b", and path finally names the last part.
        path += (path.empty() || path.back() == '/' ? "" : "/") + parts[i];
        // Refuses only when making was asked for and that folder does not exist yet, so existing
        // parts still open normally.
        if (make && hits(FileFault::FolderRefused, path) &&
            info(path, false).kind == files::Kind::Missing) {
            // The parts before it are made as they would be.
            std::vector<std::string> before(parts.begin(), parts.begin() + i);
            // The result is dropped; only the folders before index i are made, and failure is then
            // overwritten with the refused part's index and reason.
            inner_.openFolders(root, before, true, failure);
            failure = {files::FolderFailure::CannotMake, i, kDenied};
            return nullptr;
        }
    }
    std::unique_ptr<files::Folder> folder = inner_.openFolders(root, parts, make, failure);
    if (!folder)
        return folder;
    // The wrapper holds this object by reference, so this object must outlive every folder it
    // hands out.
    return std::make_unique<FaultyFolder>(std::move(folder), *this, path);
}

files::MakeFolder FaultFileSystem::makeFolder(const std::string& path) {
    // Refused before the inner file system is called, so no folder is made.
    if (hits(FileFault::FolderRefused, path))
        return files::MakeFolder::Failed;
    return inner_.makeFolder(path);
}

bool FaultFileSystem::makeFolders(const std::string& path) {
    if (hits(FileFault::FolderRefused, path))
        return false;
    return inner_.makeFolders(path);
}

files::FileSystem* swapPluginFileSystem(const std::string& moduleName, files::FileSystem* fs) {
    using Swap = files::FileSystem* (*)(files::FileSystem*);
#if defined(_WIN32)
    // A loaded module is found by its file name; no reference is taken.
    HMODULE module = GetModuleHandleA(moduleName.c_str());
    if (!module)
        return nullptr;
    auto swap = reinterpret_cast<Swap>(
        reinterpret_cast<void*>(GetProcAddress(module, "pluginSwapFileSystem")));
    return swap ? swap(fs) : nullptr;
#else
    struct Search {
        std::string name, path;
    } search{"/" + moduleName, ""};
    // Walks every loaded object, and returning 0 keeps the walk going, so the last name ending in
    // "/" plus moduleName wins. The leading slash stops "a.so" from matching "/lib/ba.so".
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.size() >= s->name.size() &&
                path.compare(path.size() - s->name.size(), s->name.size(), s->name) == 0)
                s->path = path;
            return 0;
        },
        &search);
    if (search.path.empty())
        return nullptr;
    // RTLD_NOLOAD only finds a library that is already loaded and never loads a new one.
    void* handle = dlopen(search.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    // If the library does not export the symbol, the result is nullptr and fs is not put in.
    auto swap = reinterpret_cast<Swap>(dlsym(handle, "pluginSwapFileSystem"));
    files::FileSystem* was = swap ? swap(fs) : nullptr;
    dlclose(handle); // only the count this call took
    return was;
#endif
}
