/*
 * Builds the operations that are the same on every system out of the FileSystem interface: reading
 * a file in pieces into a sink, replacing a file through a NewFile that is then committed, and
 * splitting seconds into local time. It also keeps the plug-in's current file system in one atomic
 * pointer, where null stands for the system's own.
 */
#include "FileSystem.h"

#include <atomic>
#include <ctime>

namespace files {

// Stops at the first piece that fails, with the earlier pieces already written.
bool NewFile::append(std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces)
        if (!append(piece.data(), piece.size()))
            return false;
    return true;
}

ReadStatus readFile(FileSystem& fs, const std::string& path, std::uint64_t limit, ReadSink& sink) {
    OpenRead opened = OpenRead::Failed;
    std::string reason;
    std::unique_ptr<ReadFile> file = fs.openRead(path, opened, reason);
    switch (opened) {
    case OpenRead::Opened:
        break;
    case OpenRead::Missing:
        return ReadStatus::Missing;
    case OpenRead::Folder:
        return ReadStatus::Folder;
    case OpenRead::NotRegular:
        return ReadStatus::NotRegular;
    case OpenRead::Failed:
        return ReadStatus::CannotOpen;
    }
    // The sink gets room for min(size, limit) bytes; for example, a 3 MB file with a 1 MB limit
    // asks read for two 512 KB pieces.
    std::uint64_t count = file->size() < limit ? file->size() : limit;
    unsigned char* room = sink.room(file->size(), count);
    if (!room)
        return ReadStatus::Refused;
    // Pieces small enough to stay in the processor's cache until the sink has seen them.
    constexpr std::uint64_t pieceBytes = 512 * 1024;
    std::uint64_t done = 0;
    while (done < count) {
        std::uint64_t want = count - done < pieceBytes ? count - done : pieceBytes;
        std::int64_t n = file->read(room + done, static_cast<std::size_t>(want));
        if (n < 0)
            return ReadStatus::Failed;
        // The file ended before the size it had when it was opened.
        if (n == 0)
            return ReadStatus::Short;
        sink.read(done, static_cast<std::uint64_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    return ReadStatus::Read;
}

bool replaceFile(FileSystem& fs, const std::string& path,
                 std::initializer_list<std::string_view> pieces, std::string& reason) {
    std::unique_ptr<NewFile> file = fs.replace(path, reason);
    if (!file)
        return false;
    // On either failure the NewFile is dropped uncommitted, so the target stays as it was.
    if (!file->append(pieces) || !file->commit()) {
        reason = file->failure();
        return false;
    }
    return true;
}

bool localTimeParts(std::int64_t seconds, int parts[6]) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &t) != 0)
        return false;
#else
    if (!localtime_r(&t, &local))
        return false;
#endif
    // tm counts years from 1900 and months from 0.
    parts[0] = local.tm_year + 1900;
    parts[1] = local.tm_mon + 1;
    parts[2] = local.tm_mday;
    parts[3] = local.tm_hour;
    parts[4] = local.tm_min;
    parts[5] = local.tm_sec;
    return true;
}

namespace {

std::atomic<FileSystem*> current{nullptr};

} // namespace

FileSystem& fileSystem() {
    FileSystem* fs = current.load(std::memory_order_acquire);
    // Loaded on each call, so a swap applies from the next call on.
    return fs ? *fs : systemFileSystem();
}

FileSystem* swapFileSystem(FileSystem* fs) {
    FileSystem* was = current.exchange(fs, std::memory_order_acq_rel);
    // Never null, so the caller can pass the result back to restore it.
    return was ? was : &systemFileSystem();
}

} // namespace files

extern "C" PLUGIN_FILES_EXPORT files::FileSystem* pluginSwapFileSystem(files::FileSystem* fs) {
    return files::swapFileSystem(fs);
}
