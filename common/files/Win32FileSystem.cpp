// The file system of Windows: wide-character calls, folder handles held open (without sharing
// deletion, so nobody renames or removes them) while paths below them are used, reparse points
// (symbolic links, junctions) never followed unless asked, and write-beside-then-rename
// replacement.
#define _CRT_RAND_S // rand_s: random numbers from the system for temporary names
#include <cstdlib>

#include "FileSystem.h"
#include "Win32Handles.h"
#include "Win32RemoveTree.h"
#include "Win32Security.h"

#include <memory>
#include <vector>

namespace files {

namespace {

using namespace win32;

// The attributes a replacement takes over from the file it replaces (read-only files are not
// replaced: Windows refuses to rename over them).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                  FILE_ATTRIBUTE_TEMPORARY;
// Bytes per read or write call: the calls count in 32 bits.
constexpr std::size_t kMaxCallBytes = 1u << 30;

// Each of count letters comes from rand_s, picked from the 62 letters and digits by remainder, so
// r = 65 gives kLetters[65 % 62], which is 'd'. When rand_s fails, a value built from the tick
// count, the index and the thread id is used instead, so a name is still produced.
std::string randomLetters(std::size_t count) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string letters;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned int r = 0;
        if (rand_s(&r) != 0)
            r = static_cast<unsigned int>(::GetTickCount64() + i * 7919u + ::GetCurrentThreadId());
        letters += kLetters[r % (sizeof kLetters - 1)];
    }
    return letters;
}

// Where the last path part starts, after "/" or "\" or a drive's "C:".
std::size_t nameStart(const std::string& path) {
    std::string::size_type slash = path.find_last_of("/\\");
    if (slash != std::string::npos)
        return slash + 1;
    // With no separator, a drive prefix is skipped: "C:a.txt" gives 2 and "a.txt" gives 0.
    return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

// A new file open for writing. A replacement is renamed over its target at commit; a temporary
// file is only closed. The folders it lies in stay held while it lives.
class Win32NewFile final : public NewFile {
  public:
    // folders_ keeps the held folder handles open until this object dies, so the folder the file
    // and its target lie in cannot be removed or renamed between writing and commit.
    Win32NewFile(Handle file, std::wstring name, std::wstring target,
                 std::shared_ptr<const HeldFolders> folders)
        : file_(std::move(file)), name_(std::move(name)), target_(std::move(target)),
          folders_(std::move(folders)) {}
    // The handle is closed first because the file was created sharing nothing, so deleting it
    // while open would fail. A file never committed, or whose commit failed, is removed here.
    // After a rename the file lives on under the target's name.
    ~Win32NewFile() override {
        file_.reset();
        if (!committed_)
            ::DeleteFileW(win32::systemPath(name_).c_str());
    }
    // Appends go to end_, the furthest end written so far or set by resize, and never to the
    // handle's own position.
    bool append(const void* data, std::size_t size) override { return writeAt(end_, data, size); }
    // Writes in pieces of at most kMaxCallBytes, each at an explicit offset split into low and
    // high 32 bits. For example, 3 GiB at offset 0 takes three calls, at 0, 1 GiB and 2 GiB. A
    // call that writes nothing is treated as a fault so the loop cannot spin forever.
    bool writeAt(std::uint64_t at, const void* data, std::size_t size) override {
        const char* bytes = static_cast<const char*>(data);
        for (std::size_t done = 0; done < size;) {
            std::size_t want = size - done < kMaxCallBytes ? size - done : kMaxCallBytes;
            std::uint64_t where = at + done;
            OVERLAPPED position{};
            position.Offset = static_cast<DWORD>(where);
            position.OffsetHigh = static_cast<DWORD>(where >> 32);
            DWORD written = 0;
            if (!::WriteFile(file_.get(), bytes + done, static_cast<DWORD>(want), &written,
                             &position))
                return fail(::GetLastError());
            if (written == 0)
                return fail(ERROR_WRITE_FAULT);
            done += written;
        }
        // end_ only grows here, so overwriting bytes inside the file leaves it unchanged. Only
        // resize can move it back.
        if (at + size > end_)
            end_ = at + size;
        return true;
    }
    bool resize(std::uint64_t size) override {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        if (!::SetFileInformationByHandle(file_.get(), FileEndOfFileInfo, &end, sizeof end))
            return fail(::GetLastError());
        // end_ follows the new length, growing or shrinking, so later appends start right after
        // it.
        end_ = size;
        return true;
    }
    bool commit() override {
        // A full disk may show only when the file is closed.
        if (!file_.reset())
            return fail(::GetLastError());
        // The close has to come before the rename, since an open handle that shares nothing would
        // block the move. A temporary file has an empty target and is only closed. Write-through
        // makes the call return only after the rename reaches the disk.
        if (!target_.empty() &&
            !::MoveFileExW(win32::systemPath(name_).c_str(), win32::systemPath(target_).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return fail(::GetLastError());
        // committed_ is set only after the close and the rename both succeed, so any failure
        // leaves the file for the destructor to delete.
        committed_ = true;
        return true;
    }
    std::string failure() const override { return failure_; }

  private:
    // Stores the system's text for the error, which failure() later returns, and gives false so
    // callers can return the call directly.
    bool fail(DWORD error) {
        failure_ = win32::errorText(error);
        return false;
    }
    Handle file_;
    std::wstring name_, target_;
    std::shared_ptr<const HeldFolders> folders_;
    std::uint64_t end_ = 0;
    bool committed_ = false;
    std::string failure_;
};

// A fresh name beside the path: "." + the name's first 200 characters + "." + six letters.
std::wstring siblingOf(const std::wstring& path) {
    // For example, "D:\\out\\a.txt" becomes "D:\\out\\.a.txt." plus six letters. With no
    // separator, the name starts after the root that rootLength reports.
    std::size_t start = path.find_last_of(L"\\/");
    start = start == std::wstring::npos ? win32::rootLength(path) : start + 1;
    std::wstring name = path.substr(start, 200);
    // The name is cut at 200 UTF-16 units. A trailing high surrogate is dropped so that a
    // surrogate pair is never split.
    if (!name.empty() && IS_HIGH_SURROGATE(name.back()))
        name.pop_back();
    std::wstring letters;
    toWide(randomLetters(6), letters);
    return path.substr(0, start) + L"." + name + L"." + letters;
}

// A new file beside the target that replaces it at commit, with the attributes of the regular
// file there.
std::unique_ptr<NewFile> replaceAt(const std::wstring& target,
                                   std::shared_ptr<const HeldFolders> folders,
                                   std::string& reason) {
    // The old file is opened without following a link and sharing everything, only to read its
    // attributes. A missing target, a link or a folder leaves attributes at 0, so the new file is
    // created plain. A read-only regular file stops the replacement before anything is written.
    DWORD attributes = 0;
    Handle old = openHandle(target, FILE_READ_ATTRIBUTES, kShareAll, false);
    Facts facts;
    if (old && factsOf(old.get(), facts) && facts.kind() == Kind::File) {
        if (facts.attributes & FILE_ATTRIBUTE_READONLY) {
            reason = win32::errorText(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        attributes = facts.attributes & kKeptAttributes;
    }
    old.reset();
    // Up to 100 fresh names are tried, and only a name already taken moves on to the next one. Any
    // other error ends the loop at once with its text. CREATE_NEW never opens an existing file,
    // and share 0 keeps other processes out while the file is written.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = siblingOf(target);
        Handle file(::CreateFileW(
            win32::systemPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            (attributes ? attributes : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_OPEN_REPARSE_POINT,
            nullptr));
        if (file)
            return std::make_unique<Win32NewFile>(std::move(file), name, target, folders);
        DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            reason = win32::errorText(error);
            return nullptr;
        }
    }
    // After 100 collisions the failure is reported as the file already existing.
    reason = win32::errorText(ERROR_FILE_EXISTS);
    return nullptr;
}

// A regular file open for reading, with size and modification time fixed as they were at open.
// read keeps a cursor of its own and goes through readAt.
class Win32ReadFile final : public ReadFile {
  public:
    Win32ReadFile(Handle file, const Facts& facts)
        : file_(std::move(file)), size_(facts.size), modified_(facts.modified) {}
    std::uint64_t size() const override { return size_; }
    std::int64_t modified() const override { return modified_; }
    std::int64_t read(void* into, std::size_t size) override {
        // The cursor moves only by bytes actually read. A result of 0 (the end) or -1 (an error)
        // leaves it where it is.
        std::int64_t n = readAt(position_, into, size);
        if (n > 0)
            position_ += static_cast<std::uint64_t>(n);
        return n;
    }
    // A read at a position moves the handle's own position, so reads keep theirs here.
    std::int64_t readAt(std::uint64_t at, void* into, std::size_t size) override {
        // One call reads at most kMaxCallBytes and may return fewer bytes than asked. A position
        // past the end reports ERROR_HANDLE_EOF, which becomes 0 like an ordinary end; any other
        // failure gives -1.
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        DWORD want = static_cast<DWORD>(size < kMaxCallBytes ? size : kMaxCallBytes);
        if (::ReadFile(file_.get(), into, want, &got, &position))
            return got;
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }

  private:
    Handle file_;
    std::uint64_t size_;
    std::int64_t modified_;
    std::uint64_t position_ = 0;
};

// A folder reached through openFolders that keeps the chain of held handles alive. Names below it
// must be single plain names. Replacements made here share the held chain.
class Win32Folder final : public Folder {
  public:
    Win32Folder(std::shared_ptr<const HeldFolders> held, std::wstring path)
        : held_(std::move(held)), path_(std::move(path)) {}
    Info info(const std::string& name) override {
        std::wstring wide;
        // A name that fails conversion or isPlainName gives an empty Info. A link is described as
        // itself and not followed.
        if (!toWide(name, wide) || !win32::isPlainName(wide))
            return {};
        return infoOf(win32::joined(path_, wide), false);
    }
    std::unique_ptr<NewFile> replace(const std::string& name, std::string& reason) override {
        std::wstring wide;
        if (!toWide(name, wide) || !win32::isPlainName(wide)) {
            reason = win32::errorText(ERROR_INVALID_NAME);
            return nullptr;
        }
        return replaceAt(win32::joined(path_, wide), held_, reason);
    }

  private:
    std::shared_ptr<const HeldFolders> held_;
    std::wstring path_;
};

// How a part of openFolders that could not be opened as a folder failed.
FolderFailure partFailure(const std::wstring& path, std::size_t part, DWORD madeError,
                          DWORD openError) {
    // Looks at what is there without following links: a link gives Link, and anything other than a
    // folder or nothing gives NotAFolder. Otherwise the creation error is reported, unless
    // creation succeeded or found the name taken, in which case the open's error is used. For
    // example, a CreateDirectoryW denied access yields that text.
    Info there = infoOf(path, false);
    if (there.kind == Kind::Link)
        return {FolderFailure::Link, part, ""};
    if (there.kind != Kind::Missing && there.kind != Kind::Folder)
        return {FolderFailure::NotAFolder, part, ""};
    DWORD error =
        madeError != ERROR_SUCCESS && madeError != ERROR_ALREADY_EXISTS ? madeError : openError;
    return {FolderFailure::CannotMake, part, win32::errorText(error)};
}

// Opens (and when make is set, makes) the part below the held folders without following a
// link; false with the failure.
bool holdPart(HeldFolders& held, std::wstring& path, const std::string& part, std::size_t index,
              bool make, FolderFailure& failure) {
    std::wstring name;
    // The part must convert and be a plain name. The path grows by one part per call.
    if (!toWide(part, name) || !win32::isPlainName(name)) {
        failure = {FolderFailure::CannotMake, index, win32::errorText(ERROR_INVALID_NAME)};
        return false;
    }
    std::wstring next = win32::joined(path, name);
    DWORD madeError = ERROR_SUCCESS;
    // With make set, creation is tried first and its error kept. An existing folder is then simply
    // opened.
    if (make && !::CreateDirectoryW(win32::systemPath(next).c_str(), nullptr))
        madeError = ::GetLastError();
    Handle h = openHandle(next, kFolderAccess, kShareNoDelete, false);
    // The open's error is read at once, before factsOf or any other call can overwrite it.
    DWORD openError = ::GetLastError();
    Facts facts;
    // The handle's final path is compared with the joined path, ignoring case. Any difference is
    // reported as Link.
    if (h && !isWhereExpected(h.get(), next)) {
        failure = {FolderFailure::Link, index, ""};
        return false;
    }
    if (!h || !factsOf(h.get(), facts) || !facts.isFolder()) {
        // A handle that opened but is not a folder reports ERROR_DIRECTORY in place of the open's
        // error.
        failure = partFailure(next, index, madeError, h ? ERROR_DIRECTORY : openError);
        return false;
    }
    // Only on success is the handle added and the path advanced, so held covers exactly the parts
    // passed so far.
    held.handles.push_back(std::move(h));
    path = std::move(next);
    return true;
}

// The user's temporary folder as the system names it, with "/" between parts as the host
// writes paths; "" when it is not a folder.
std::string userTemporaryFolder() {
    // The buffer holds MAX_PATH + 1 characters plus the terminator. A return of 0 is a failure,
    // and a larger return is the size needed, which is not retried.
    wchar_t buffer[MAX_PATH + 2] = {};
    DWORD size = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (size == 0 || size > MAX_PATH + 1)
        return "";
    std::wstring folder(buffer, size);
    std::size_t root = win32::rootLength(folder);
    // Trailing separators are trimmed down to the root, so "C:\\Temp\\" becomes "C:\\Temp" and is
    // returned as "C:/Temp".
    while (folder.size() > root && win32::isSeparator(folder.back()))
        folder.pop_back();
    if (!isFolderAt(folder))
        return "";
    std::string text = win32::toUtf8(folder);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

class Win32FileSystem final : public FileSystem {
  public:
    Info info(const std::string& path, bool followLinks) override {
        std::wstring wide;
        // An empty path, or one that will not convert, gives an empty Info.
        if (path.empty() || !toWide(path, wide))
            return {};
        return infoOf(wide, followLinks);
    }

    std::unique_ptr<ReadFile> openRead(const std::string& path, OpenRead& status,
                                       std::string& reason) override {
        std::wstring wide;
        // The starting error covers paths that never reach the open: an empty one counts as
        // missing, and one that will not convert counts as a bad name.
        DWORD error = path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME;
        // Reading shares everything: a writer replacing the file is not kept out.
        Handle h;
        if (!path.empty() && toWide(path, wide))
            h = openHandle(wide, GENERIC_READ, kShareAll, true);
        if (!h) {
            if (!wide.empty())
                error = ::GetLastError();
            status = isMissingError(error) ? OpenRead::Missing : OpenRead::Failed;
            reason = win32::errorText(error);
            return nullptr;
        }
        // A device, pipe or console is never read: reading it could wait forever.
        Facts facts;
        // If factsOf fails, facts are left cleared, so the case falls to NotRegular.
        if (!factsOf(h.get(), facts) || facts.kind() != Kind::File) {
            status = facts.isFolder() ? OpenRead::Folder : OpenRead::NotRegular;
            reason = facts.isFolder() ? "it is a folder" : "it is not a regular file";
            return nullptr;
        }
        status = OpenRead::Opened;
        return std::make_unique<Win32ReadFile>(std::move(h), facts);
    }

    std::unique_ptr<NewFile> replace(const std::string& path, std::string& reason) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide)) {
            reason = win32::errorText(path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME);
            return nullptr;
        }
        // A replacement by full path holds no folders, so nothing keeps the target's folder from
        // being renamed meanwhile.
        return replaceAt(wide, nullptr, reason);
    }

    std::string temporaryFolder() override { return userTemporaryFolder(); }

    std::unique_ptr<NewFile> createTemporary(const std::string& folder, const std::string& tail,
                                             std::string& path, std::string& reason) override {
        path.clear();
        // "/" is added only when the folder does not already end in a separator, and an empty
        // folder gives a bare name in the current folder. For example, "C:/tmp" with tail ".log"
        // gives "C:/tmp/~KX", then six letters, then ".log".
        std::string prefix = folder.empty() || folder.find_last_of("/\\") == folder.size() - 1
                                 ? folder + "~KX"
                                 : folder + "/~KX";
        OwnerOnly ownerOnly;
        DWORD error = ERROR_FILE_EXISTS;
        // The loop goes on only while names collide, with ERROR_ALREADY_EXISTS counted as a
        // collision, for at most 100 tries. Each file is created new, sharing nothing, with the
        // security attributes OwnerOnly gives.
        for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
            std::string candidate = prefix + randomLetters(6) + tail;
            std::wstring wide;
            if (!toWide(candidate, wide)) {
                error = ERROR_INVALID_NAME;
                break;
            }
            Handle h(::CreateFileW(win32::systemPath(wide).c_str(), GENERIC_WRITE, 0,
                                   ownerOnly.attributes(), CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            if (h) {
                path = candidate;
                // The empty target means commit only closes the file, which then stays until
                // removed. No folders are held.
                return std::make_unique<Win32NewFile>(std::move(h), wide, L"", nullptr);
            }
            error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS)
                error = ERROR_FILE_EXISTS;
        }
        reason = win32::errorText(error);
        return nullptr;
    }

    std::unique_ptr<Folder> openFolders(const std::string& root,
                                        const std::vector<std::string>& parts, bool make,
                                        FolderFailure& failure) override {
        // failure is cleared so that a success returns it empty.
        failure = {};
        // With make set, the root's whole path is made first. The outcome is not checked here;
        // holdRoot finds out.
        if (make && !root.empty())
            makeFolders(root);
        auto held = std::make_shared<HeldFolders>();
        std::wstring path;
        DWORD error = ERROR_SUCCESS;
        if (!holdRoot(root, *held, path, error)) {
            // A root failure reports parts.size() as its part index.
            failure = {FolderFailure::Root, parts.size(), win32::errorText(error)};
            return nullptr;
        }
        // Parts are held in order, each opened below the last. On failure the shared held set is
        // released as the function returns, letting go of every handle taken so far.
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!holdPart(*held, path, parts[i], i, make, failure))
                return nullptr;
        // The Folder takes the chain, so the whole path stays held for as long as it, or any file
        // made through it, lives.
        return std::make_unique<Win32Folder>(std::move(held), path);
    }

    ListState listFolder(const std::string& path, std::vector<Entry>* entries,
                         std::string& reason) override {
        std::wstring wide;
        // An empty path is Missing, with no reason set.
        if (path.empty())
            return ListState::Missing;
        if (!toWide(path, wide)) {
            reason = win32::errorText(ERROR_INVALID_NAME);
            return ListState::Unreadable;
        }
        WIN32_FIND_DATAW data{};
        // The "*" pattern matches every entry, and the large-fetch flag asks the system for bigger
        // batches.
        HANDLE find = ::FindFirstFileExW(win32::systemPath(win32::joined(wide, L"*")).c_str(),
                                         FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE)
            return listFailure(wide, ::GetLastError(), reason);
        do {
            std::wstring name = data.cFileName;
            // Without an entries vector, the loop only walks the listing to check that it reads to
            // the end.
            if (!entries || name == L"." || name == L"..")
                continue;
            // The reparse check comes before the directory bit, so a folder that isLinkTag accepts
            // as a link is listed as Link.
            Kind kind = win32::isLinkTag(data.dwFileAttributes, data.dwReserved0) ? Kind::Link
                        : (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)      ? Kind::Folder
                                                                                  : Kind::File;
            entries->push_back(
                {win32::toUtf8(name), kind, win32::unixSeconds(data.ftLastWriteTime)});
        } while (::FindNextFileW(find, &data));
        // The error is read before FindClose can change it. Only ERROR_NO_MORE_FILES means the
        // listing was complete.
        DWORD error = ::GetLastError();
        ::FindClose(find);
        if (error == ERROR_NO_MORE_FILES)
            return ListState::Listable;
        reason = win32::errorText(error);
        return ListState::Unreadable;
    }

    MakeFolder makeFolder(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return MakeFolder::Failed;
        std::wstring system = win32::systemPath(wide);
        if (::CreateDirectoryW(system.c_str(), nullptr))
            return MakeFolder::Made;
        DWORD error = ::GetLastError();
        // A drive's root is refused as access denied, not as being there.
        if (error == ERROR_ALREADY_EXISTS ||
            ::GetFileAttributesW(system.c_str()) != INVALID_FILE_ATTRIBUTES)
            return MakeFolder::Exists;
        return MakeFolder::Failed;
    }

    bool makeFolders(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return false;
        // Each pass skips separators, then one name, and creates the path up to that point:
        // "C:\\a\\b" tries "C:\\a" and then "C:\\a\\b". The walk stops at the first part that is
        // neither made nor already a folder. The answer is whether the whole path is a folder at
        // the end.
        std::size_t at = win32::rootLength(wide);
        while (at < wide.size()) {
            while (at < wide.size() && win32::isSeparator(wide[at]))
                ++at;
            while (at < wide.size() && !win32::isSeparator(wide[at]))
                ++at;
            std::wstring upTo = wide.substr(0, at);
            if (!::CreateDirectoryW(win32::systemPath(upTo).c_str(), nullptr) &&
                ::GetLastError() != ERROR_ALREADY_EXISTS && !isFolderAt(upTo))
                break;
        }
        return isFolderAt(wide);
    }

    RemoveOutcome removeTreeBelow(const std::string& root,
                                  const std::vector<std::string>& parts) override {
        return win32::removeTreeBelow(root, parts);
    }

    bool removeFile(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return false;
        // Opened without following links and without sharing deletion, so a link is removed as
        // itself.
        Handle h = openHandle(wide, kRemoveAccess, kShareNoDelete, false);
        Facts facts;
        // A folder is not a file; a link to one is.
        if (!h || !factsOf(h.get(), facts) || facts.isFolder() || !facts.disk)
            return false;
        return deleteByHandle(h.get(), facts.attributes);
    }

    bool freeBytes(const std::string& path, std::uint64_t& bytes) override {
        std::wstring wide;
        if (path.empty() || !toWide(path, wide))
            return false;
        // A share's name needs its trailing separator; any folder of a disk may follow it.
        if (!win32::isSeparator(wide.back()))
            wide += L'\\';
        ULARGE_INTEGER forCaller{}, total{}, free{};
        if (!::GetDiskFreeSpaceExW(win32::systemPath(wide).c_str(), &forCaller, &total, &free))
            return false;
        // Every free byte, not only those this user's quota leaves.
        bytes = free.QuadPart;
        return true;
    }

    // An elevated administrator: one who may take any file over.
    bool privileged() override { return win32::isElevated(); }

  private:
    static ListState listFailure(const std::wstring& path, DWORD error, std::string& reason) {
        // Explains a failed first find by looking at what is there, following links. Nothing there
        // plus a missing error gives Missing. For anything that is neither a folder nor missing,
        // the reason is ERROR_DIRECTORY's text.
        Info there = infoOf(path, true);
        if (there.kind == Kind::Folder && error == ERROR_FILE_NOT_FOUND)
            return ListState::Listable; // a drive's root with nothing in it
        if (there.kind == Kind::Missing && isMissingError(error))
            return ListState::Missing;
        reason = win32::errorText(
            there.kind == Kind::Folder || there.kind == Kind::Missing ? error : ERROR_DIRECTORY);
        return ListState::Unreadable;
    }
};

} // namespace

// The UTF-8 form of siblingOf: "." plus up to 200 bytes of the last name, then "." and six
// letters, in the same folder.
std::string siblingName(const std::string& path) {
    std::size_t start = nameStart(path);
    std::string name = path.substr(start, 200);
    // Whole characters only: a cut one would make the name no UTF-8.
    std::size_t lead = name.size();
    // A name ending in E2 82 (two of three bytes) steps back over 82 to the lead byte E2. Since 2
    // < 3, the name is cut before E2.
    while (lead > 0 && (static_cast<unsigned char>(name[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead > 0 && static_cast<unsigned char>(name[lead - 1]) >= 0xC0) {
        auto first = static_cast<unsigned char>(name[lead - 1]);
        std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
        if (name.size() - (lead - 1) < length)
            name.resize(lead - 1);
    }
    return path.substr(0, start) + "." + name + "." + randomLetters(6);
}

FileSystem& systemFileSystem() {
    // A single instance for the whole program, constructed on the first call. The language
    // serializes concurrent first calls.
    static Win32FileSystem system;
    return system;
}

} // namespace files
