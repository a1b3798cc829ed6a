// The file system as the plug-ins see it: the few operations they use, behind one interface, so
// that each operating system provides them once and tests can put faults in their way.
//
// Paths and names are byte strings. Callers pass UTF-8: motionArk the host's text of its paths
// (MString::asChar(), through fromHostText), Kestrix its command arguments the same way and,
// below an extraction folder, the raw bytes of archive entry names; an implementation for a
// system with wide-character paths converts them from UTF-8 (and refuses bytes that are not
// UTF-8). "/" separates path parts everywhere; an implementation may accept its own separator
// too (Windows: "\\", with drive letters and UNC paths).
//
// No operation follows a symbolic link unless it says so. Failures come back as statuses with
// the system's text of the reason; nothing throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

enum class Kind { Missing, File, Folder, Link, Other };

// What is at a path. Times count seconds since 1970-01-01 UTC.
struct Info {
    Kind kind = Kind::Missing;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    bool mine = false;          // owned by the user the process runs as
    bool ownerMayWrite = false; // the owner's write permission is set (no read-only mark)
    bool weMayWrite = false;    // the system lets this process write it
};

// A fresh name for a new file beside the path: "." + the path's file name (its first 200 bytes,
// so that the name stays within the system's limit) + "." + six random letters and digits.
// Nothing is made; the exclusive creation of the file settles the rare clash.
std::string siblingName(const std::string& path);

// A new file being written. Unless committed, it is removed when the object goes.
class NewFile {
  public:
    virtual ~NewFile() = default;
    // Writes all bytes at the end of what was written, going on after short writes.
    virtual bool append(const void* data, std::size_t size) = 0;
    // The pieces one after the other, with one call to the system where it takes them whole.
    virtual bool append(std::initializer_list<std::string_view> pieces);
    // Writes all bytes at the position; the end moves only when they reach past it.
    virtual bool writeAt(std::uint64_t at, const void* data, std::size_t size) = 0;
    // Cuts or extends (with zero bytes) the file to size.
    virtual bool resize(std::uint64_t size) = 0;
    // Closes the file and puts it in place: a replacement is renamed over its target in one
    // step, a temporary file stays where it was made. False, with the new file removed, when
    // the data could not all be stored or the rename failed; the target then is as it was.
    virtual bool commit() = 0;
    // The system's text of the last failure.
    virtual std::string failure() const = 0;
};

// Reads a regular file from its start.
class ReadFile {
  public:
    virtual ~ReadFile() = default;
    // The file's size and last write when it was opened.
    virtual std::uint64_t size() const = 0;
    virtual std::int64_t modified() const = 0;
    // Up to size bytes at the read position; 0 at the end, -1 on failure.
    virtual std::int64_t read(void* into, std::size_t size) = 0;
    // Up to size bytes at the position, leaving the read position where it is.
    virtual std::int64_t readAt(std::uint64_t at, void* into, std::size_t size) = 0;
};

// Why a file could not be opened for reading.
enum class OpenRead { Opened, Missing, Folder, NotRegular, Failed };

// Where readFile puts the bytes.
class ReadSink {
  public:
    virtual ~ReadSink() = default;
    // Room for count bytes (the file's size, at most the limit asked for); nullptr refuses
    // the read (no memory, or a size the caller won't read).
    virtual unsigned char* room(std::uint64_t fileSize, std::uint64_t count) = 0;
    // count bytes from offset of the room have just been read.
    virtual void read(std::uint64_t /*offset*/, std::uint64_t /*count*/) {}
};

// Failed: a read went wrong after the file was opened.
enum class ReadStatus { Read, Missing, CannotOpen, Folder, NotRegular, Refused, Short, Failed };

// A folder reached without following links, for making and replacing files in it.
class Folder {
  public:
    virtual ~Folder() = default;
    // What is at the name in the folder; a link is reported as a link.
    virtual Info info(const std::string& name) = 0;
    // A new file beside the name, for replacing it (see FileSystem::replace).
    virtual std::unique_ptr<NewFile> replace(const std::string& name, std::string& reason) = 0;
};

// How openFolders failed: at which part (parts.size() for the root folder itself) and why.
struct FolderFailure {
    enum What { None, Root, Link, NotAFolder, CannotMake } what = None;
    std::size_t part = 0;
    std::string reason; // the system's text, for Root and CannotMake
};

enum class ListState { Listable, Missing, Unreadable };

struct Entry {
    std::string name;
    Kind kind = Kind::Missing;
    std::int64_t modified = 0;
};

enum class MakeFolder { Made, Exists, Failed };

enum class RemoveOutcome { Removed, LinkOnTheWay, Missing, NotAFolder, Failed };

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // What is at the path; followLinks tells whether a link counts as what it points to.
    virtual Info info(const std::string& path, bool followLinks) = 0;

    // Opens a regular file (a link to one counts) for reading: a folder, a device or a pipe is
    // never read, and opening it neither blocks nor waits for a writer. reason: the system's
    // text when it can't be opened.
    virtual std::unique_ptr<ReadFile> openRead(const std::string& path, OpenRead& status,
                                               std::string& reason) = 0;

    // A new file beside the path, in its folder, that replaces the path when committed: the
    // path holds the old or the new content at every moment, and a link at the path is
    // replaced, never written through. The new file gets the mode (and, where the process may,
    // the owner) of the regular file at the path, or that of a newly created file. nullptr
    // with the reason when it can't be made.
    virtual std::unique_ptr<NewFile> replace(const std::string& path, std::string& reason) = 0;

    // The user's temporary folder, without a trailing "/": one where a file made by this user
    // stays this user's until removed (nobody else may write to it, or it has the sticky bit).
    // "" when there is none.
    virtual std::string temporaryFolder() = 0;

    // A new file readable and writable by its owner alone in the folder ("" the working
    // folder), named "~KX" + a unique part + tail; path is its path. Nothing at that name is
    // followed or reused. nullptr with the reason on failure.
    virtual std::unique_ptr<NewFile> createTemporary(const std::string& folder,
                                                     const std::string& tail, std::string& path,
                                                     std::string& reason) = 0;

    // Opens root as its path says (links included), made with its missing parents when make
    // is set, then each part below it without following links, making missing ones when make
    // is set. nullptr with the failure otherwise.
    virtual std::unique_ptr<Folder> openFolders(const std::string& root,
                                                const std::vector<std::string>& parts, bool make,
                                                FolderFailure& failure) = 0;

    // The folder's entries (without "." and ".."), when entries is given.
    virtual ListState listFolder(const std::string& path, std::vector<Entry>* entries,
                                 std::string& reason) = 0;

    // Makes the folder (not its parents) only when nothing is at the path yet.
    virtual MakeFolder makeFolder(const std::string& path) = 0;
    // Makes the folder and its missing parents; true when the folder is there afterwards.
    virtual bool makeFolders(const std::string& path) = 0;

    // Removes the folder root/parts[0]/.../parts[n-1] and everything in it. Every part below
    // the root is looked at without following links: a link among the parts before the last
    // refuses the removal, and a last part that is a link to a folder is removed as a link,
    // its target untouched. Inside the folder, links are removed, never followed.
    virtual RemoveOutcome removeTreeBelow(const std::string& root,
                                          const std::vector<std::string>& parts) = 0;

    // Removes the file (a link itself, not what it points to).
    virtual bool removeFile(const std::string& path) = 0;

    // Total free bytes of the disk that holds the path, not only those this user may fill.
    virtual bool freeBytes(const std::string& path, std::uint64_t& bytes) = 0;

    // Whether the process may write any file whatever its permissions (root, an administrator).
    virtual bool privileged() = 0;
};

// ---- Operations made of the ones above, the same on every system.

// Reads at most limit bytes from the start of a regular file into the sink's room. Short when
// the file ended before the size it had when opened; Refused when the sink gave no room.
ReadStatus readFile(FileSystem& fs, const std::string& path, std::uint64_t limit, ReadSink& sink);

// Replaces the file whole with the pieces, one after the other (see FileSystem::replace).
bool replaceFile(FileSystem& fs, const std::string& path,
                 std::initializer_list<std::string_view> pieces, std::string& reason);

// The host's strings as 8-bit text and the UTF-8 the file system takes. On Windows the host's
// 8-bit text is in the system's ANSI code page; elsewhere it is UTF-8 already and passes
// unchanged. fromHostText: a path or name from the host, for the file system; toHostText: a
// path or name from the file system, for the host, with exact (when given) false when a
// character has no 8-bit form there (it then reads "?").
std::string fromHostText(std::string_view host);
std::string toHostText(std::string_view utf8, bool* exact = nullptr);

// The seconds since 1970 as local time: year, month 1-12, day, hour, minute, second.
bool localTimeParts(std::int64_t seconds, int parts[6]);

// ---- The plug-in's file system: one per plug-in library, the system's own unless a test put
// another in its place. Any thread may use it (motionArk's writing task writes its backups
// from the host's thread pool); every implementation is safe to call from several threads at
// once.
FileSystem& fileSystem();

// The system's own implementation.
FileSystem& systemFileSystem();

// Puts fs (nullptr: the system's own) in the plug-in's place and gives the one that was there.
// Only while no plug-in work runs (before a load, or between commands on the main thread); the
// caller keeps fs alive until it is swapped out again.
FileSystem* swapFileSystem(FileSystem* fs);

} // namespace files

// The same swap reachable from outside the library (dlsym, GetProcAddress), for tests that
// drive the loaded plug-in: each plug-in library exports it. Not part of the host's interface.
#if defined(_WIN32)
#define PLUGIN_FILES_EXPORT __declspec(dllexport)
#else
#define PLUGIN_FILES_EXPORT __attribute__((visibility("default")))
#endif
extern "C" PLUGIN_FILES_EXPORT files::FileSystem* pluginSwapFileSystem(files::FileSystem* fs);
