// Who the process is on Windows: the owner of a file, an elevated administrator, and new files
// only the process's user may reach.
#pragma once
#include "Win32Paths.h"

#include <sddl.h>

#include <string>

namespace files::win32 {

// Whether the file's owner is the process's user (or the owner it gives its files). A volume
// that keeps no owners (FAT) has every file be the user's.
bool ownedByUs(HANDLE h);

// Whether the process runs as an elevated administrator, who may take any file over.
bool isElevated();

// The process's user.
PSID userSid();

// A descriptor that lets only the process's user reach a new file.
class OwnerOnly {
  public:
    OwnerOnly() {
        LPWSTR sid = nullptr;
        if (!userSid() || !::ConvertSidToStringSidW(userSid(), &sid))
            return;
        std::wstring text = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
        ::LocalFree(sid);
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                   &descriptor_, nullptr)) {
            attributes_.nLength = sizeof attributes_;
            attributes_.lpSecurityDescriptor = descriptor_;
        }
    }
    ~OwnerOnly() {
        if (descriptor_)
            ::LocalFree(descriptor_);
    }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;
    // nullptr (the folder's inherited settings) when the descriptor could not be made.
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

} // namespace files::win32
