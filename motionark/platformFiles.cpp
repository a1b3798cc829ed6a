#include "platformFiles.h"

#include "absolutePath.h"

#include <algorithm>

namespace platformFiles {

std::string withForwardSlashes(const std::string& path) {
#if defined(_WIN32)
    if (path.find('\\') == std::string::npos)
        return path;
    std::string text = files::fromHostText(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    return files::toHostText(text);
#else
    return path;
#endif
}

bool absoluteParts(const std::string& path, std::vector<std::string>& parts, std::string& reason) {
    parts.clear();
    std::vector<std::string> system =
        absolutePath::partsOf(files::fromHostText(path), files::fileSystem().currentFolder(),
                              absolutePath::kSystemRules, reason);
    for (const std::string& part : system) {
        bool exact = true;
        parts.push_back(files::toHostText(part, &exact));
        if (!exact) {
            reason = "its path holds characters the system's code page lacks";
            parts.clear();
            return false;
        }
    }
    return !parts.empty();
}

bool freeDiskBytes(const std::string& path, unsigned long long& bytes) {
    std::uint64_t free = 0;
    if (!files::fileSystem().freeBytes(files::fromHostText(path), free))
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
    files::Info info = files::fileSystem().info(files::fromHostText(path), true);
    return info.kind != files::Kind::Missing && files::localTimeParts(info.modified, parts);
}

ListState folderListState(const std::string& path, std::string& reason) {
    ListState state = files::fileSystem().listFolder(files::fromHostText(path), nullptr, reason);
    reason = files::toHostText(reason);
    return state;
}

bool makeNewFolder(const std::string& path, bool& exists) {
    files::MakeFolder made = files::fileSystem().makeFolder(files::fromHostText(path));
    exists = made == files::MakeFolder::Exists;
    return made == files::MakeFolder::Made;
}

RemoveOutcome removeBelow(const std::string& root, const std::vector<std::string>& parts) {
    std::vector<std::string> systemParts;
    systemParts.reserve(parts.size());
    for (const std::string& part : parts)
        systemParts.push_back(files::fromHostText(part));
    return files::fileSystem().removeTreeBelow(files::fromHostText(root), systemParts);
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
    files::ReadStatus status =
        files::readFile(files::fileSystem(), files::fromHostText(path), limit, sink);
    // A file that ends early, or fails part-way, gives what was read of it.
    bytes.resize(sink.got());
    return status == files::ReadStatus::Read || status == files::ReadStatus::Short ||
           status == files::ReadStatus::Failed;
}

namespace {

// Whether the path ends with a folder separator: "/", or on Windows also "\\".
bool closesWithSeparator(const std::string& path) {
#if defined(_WIN32)
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
#else
    return !path.empty() && path.back() == '/';
#endif
}

} // namespace

bool listSubFolderNames(const std::string& folder, std::vector<std::string>& names,
                        std::size_t* unnamed) {
    names.clear();
    if (unnamed)
        *unnamed = 0;
    files::FileSystem& system = files::fileSystem();
    const std::string systemFolder = files::fromHostText(folder);
    std::vector<files::Entry> entries;
    std::string reason;
    if (system.listFolder(folder.empty() ? "." : systemFolder, &entries, reason) !=
        files::ListState::Listable)
        return false;
    // The listing's kind is that of the entry itself, which is where folder + name leads only
    // when the folder text ends with a separator (or is empty); links are followed.
    const bool kindApplies = folder.empty() || closesWithSeparator(systemFolder);
    for (const files::Entry& entry : entries) {
        bool isFolder = kindApplies && entry.kind == files::Kind::Folder;
        if (!kindApplies || entry.kind == files::Kind::Link)
            isFolder = system.info(systemFolder + entry.name, true).kind == files::Kind::Folder;
        if (!isFolder)
            continue;
        // A name the host's text cannot hold would name no folder, or another one, when given
        // back: it is left out and counted.
        bool exact = true;
        std::string name = files::toHostText(entry.name, &exact);
        if (exact)
            names.push_back(std::move(name));
        else if (unnamed)
            ++*unnamed;
    }
    std::sort(names.begin(), names.end());
    return true;
}

namespace {

// Whether the file at the path may be replaced: not a folder, and not a file the user made
// read-only (the test the system makes for the user). hadEarlier: a file, link or other
// non-folder is there.
bool mayReplace(const std::string& path, bool* hadEarlier) {
    files::Info old = files::fileSystem().info(files::fromHostText(path), false);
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
    return files::replaceFile(files::fileSystem(), files::fromHostText(path), {stored}, reason);
}

bool writeStoredFile(const std::string& path, std::string_view text, std::string_view tail,
                     bool* hadEarlier) {
    if (hadEarlier)
        *hadEarlier = false;
    if (path.empty() || !mayReplace(path, hadEarlier))
        return false;
    std::string reason;
    return files::replaceFile(files::fileSystem(), files::fromHostText(path), {text, tail}, reason);
}

} // namespace platformFiles
