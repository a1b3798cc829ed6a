#include "platformFiles.h"

#include <algorithm>

namespace platformFiles {

bool freeDiskBytes(const std::string& path, unsigned long long& bytes) {
    std::uint64_t free = 0;
    if (!files::fileSystem().freeBytes(path, free))
        return false;
    bytes = free;
    return true;
}

bool isEnoughFreeSpace(unsigned long long bytes) {
    float megabytes = static_cast<float>(bytes);
    megabytes *= 1.0f / 1024.0f;
    megabytes *= 1.0f / 1024.0f;
    return megabytes >= 100.0f;
}

bool lastWriteLocal(const std::string& path, int parts[6]) {
    files::Info info = files::fileSystem().info(path, true);
    return info.kind != files::Kind::Missing && files::localTimeParts(info.modified, parts);
}

ListState folderListState(const std::string& path, std::string& reason) {
    return files::fileSystem().listFolder(path, nullptr, reason);
}

bool makeNewFolder(const std::string& path, bool& exists) {
    files::MakeFolder made = files::fileSystem().makeFolder(path);
    exists = made == files::MakeFolder::Exists;
    return made == files::MakeFolder::Made;
}

RemoveOutcome removeBelow(const std::string& root, const std::vector<std::string>& parts) {
    return files::fileSystem().removeTreeBelow(root, parts);
}

namespace {

// Reads into a text, at most the limit.
class TextSink final : public files::ReadSink {
  public:
    explicit TextSink(std::string& text) : text_(text) {}
    unsigned char* room(std::uint64_t, std::uint64_t count) override {
        text_.resize(static_cast<std::size_t>(count));
        return reinterpret_cast<unsigned char*>(text_.data());
    }
    void read(std::uint64_t offset, std::uint64_t count) override {
        got_ = static_cast<std::size_t>(offset + count);
    }
    std::size_t got() const { return got_; }

  private:
    std::string& text_;
    std::size_t got_ = 0;
};

} // namespace

bool readFileHead(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    TextSink sink(bytes);
    files::ReadStatus status = files::readFile(files::fileSystem(), path, limit, sink);
    // A file that ends early, or fails part-way, gives what was read of it.
    bytes.resize(sink.got());
    return status == files::ReadStatus::Read || status == files::ReadStatus::Short ||
           status == files::ReadStatus::Failed;
}

bool listSubFolderNames(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    files::FileSystem& system = files::fileSystem();
    std::vector<files::Entry> entries;
    std::string reason;
    if (system.listFolder(folder.empty() ? "." : folder, &entries, reason) !=
        files::ListState::Listable)
        return false;
    // The listing's kind is that of the entry itself, which is where folder + name leads only
    // when the folder text ends with "/" (or is empty); links are followed.
    const bool kindApplies = folder.empty() || folder.back() == '/';
    for (const files::Entry& entry : entries) {
        bool isFolder = kindApplies && entry.kind == files::Kind::Folder;
        if (!kindApplies || entry.kind == files::Kind::Link)
            isFolder = system.info(folder + entry.name, true).kind == files::Kind::Folder;
        if (isFolder)
            names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return true;
}

namespace {

// Whether the file at the path may be replaced: not a folder, and not a file the user made
// read-only (the test the system makes for the user). hadEarlier: a file, link or other
// non-folder is there.
bool mayReplace(const std::string& path, bool* hadEarlier) {
    files::Info old = files::fileSystem().info(path, false);
    if (hadEarlier)
        *hadEarlier = old.kind != files::Kind::Missing && old.kind != files::Kind::Folder;
    if (old.kind == files::Kind::Missing)
        return true;
    if (old.kind == files::Kind::Folder)
        return false;
    return old.kind != files::Kind::File || old.weMayWrite;
}

} // namespace

bool writeTextFile(const std::string& path, std::initializer_list<std::string_view> pieces,
                   bool* hadEarlier) {
    if (hadEarlier)
        *hadEarlier = false;
    if (path.empty() || !mayReplace(path, hadEarlier))
        return false;
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size +=
            piece.size() + static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    // The stored form is built whole and written with one call: a line at a time would cost a
    // call per line, and a byte at a time a check per byte.
    std::string stored;
    stored.reserve(size);
    for (std::string_view piece : pieces) {
        for (std::size_t start = 0; start < piece.size();) {
            std::size_t end = piece.find('\n', start);
            if (end == std::string_view::npos) {
                stored.append(piece.substr(start));
                break;
            }
            stored.append(piece.substr(start, end - start));
            stored.append("\r\n");
            start = end + 1;
        }
    }
    std::string reason;
    return files::replaceFile(files::fileSystem(), path, {stored}, reason);
}

bool writeStoredFile(const std::string& path, std::string_view text, std::string_view tail,
                     bool* hadEarlier) {
    if (hadEarlier)
        *hadEarlier = false;
    if (path.empty() || !mayReplace(path, hadEarlier))
        return false;
    std::string reason;
    return files::replaceFile(files::fileSystem(), path, {text, tail}, reason);
}

} // namespace platformFiles
