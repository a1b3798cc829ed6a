// A file system that passes every operation to another one and puts one kind of fault in the
// way of the paths that hold a given text: a full disk, a refused rename, a folder that can't
// be made, a file that ends early. The faults a test cannot make with real files (a full
// disk, a rename the system refuses) are made here, and tried on the real plug-ins.
#pragma once
#include <files/FileSystem.h>

#include <atomic>
#include <string>

enum class FileFault {
    None,
    NoSpace,       // writing a new file fails once it holds 16 bytes ("No space left on device")
    RenameRefused, // putting a finished new file in place fails ("Operation not permitted")
    FolderRefused, // making a folder fails ("Permission denied")
    ShortRead,     // a file read ends after half its bytes
};

class FaultFileSystem final : public files::FileSystem {
  public:
    explicit FaultFileSystem(files::FileSystem& inner) : inner_(inner) {}

    // The fault hits the paths (of the file, or of a folder's part) that hold `where`; "" hits
    // every path. Set while no plug-in work runs.
    void set(FileFault fault, const std::string& where = "") {
        fault_ = fault;
        where_ = where;
    }
    // How often the fault hit.
    int hits() const { return hits_.load(); }

    files::Info info(const std::string& path, bool followLinks) override {
        return inner_.info(path, followLinks);
    }
    std::unique_ptr<files::ReadFile> openRead(const std::string& path, files::OpenRead& status,
                                              std::string& reason) override;
    std::unique_ptr<files::NewFile> replace(const std::string& path, std::string& reason) override;
    std::string temporaryFolder() override { return inner_.temporaryFolder(); }
    std::unique_ptr<files::NewFile> createTemporary(const std::string& folder,
                                                    const std::string& tail, std::string& path,
                                                    std::string& reason) override;
    std::unique_ptr<files::Folder> openFolders(const std::string& root,
                                               const std::vector<std::string>& parts, bool make,
                                               files::FolderFailure& failure) override;
    files::ListState listFolder(const std::string& path, std::vector<files::Entry>* entries,
                                std::string& reason) override {
        return inner_.listFolder(path, entries, reason);
    }
    files::MakeFolder makeFolder(const std::string& path) override;
    bool makeFolders(const std::string& path) override;
    files::RemoveOutcome removeTreeBelow(const std::string& root,
                                         const std::vector<std::string>& parts) override {
        return inner_.removeTreeBelow(root, parts);
    }
    bool removeFile(const std::string& path) override { return inner_.removeFile(path); }
    bool resolveLinks(const std::string& path, std::string& resolved) override {
        return inner_.resolveLinks(path, resolved);
    }
    bool freeBytes(const std::string& path, std::uint64_t& bytes) override {
        return inner_.freeBytes(path, bytes);
    }
    bool privileged() override { return inner_.privileged(); }
    std::string currentFolder() override { return inner_.currentFolder(); }

    // Whether the fault hits the path; counts the hit.
    bool hits(FileFault fault, const std::string& path);
    // A new file of the inner file system with this fault's writing faults put in.
    std::unique_ptr<files::NewFile> faulty(std::unique_ptr<files::NewFile> file,
                                           const std::string& path);

  private:
    files::FileSystem& inner_;
    FileFault fault_ = FileFault::None;
    std::string where_;
    std::atomic<int> hits_{0};
};

// Puts fs in the place of the file system of the loaded plug-in library whose file name is
// moduleName ("motionArk_2016ex2x64.so", ".mll" on Windows), and gives the one that was there;
// nullptr (and fs is not put in) when no such library is loaded.
files::FileSystem* swapPluginFileSystem(const std::string& moduleName, files::FileSystem* fs);
