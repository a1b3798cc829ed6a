#include "Win32Security.h"

#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace files::win32 {

namespace {

// The user the process runs as and the owner its new files get (an elevated administrator's
// files belong to the administrators' group), read once.
struct Identity {
    std::vector<unsigned char> user, owner;
    bool elevated = false;
};

std::vector<unsigned char> tokenPart(HANDLE token, TOKEN_INFORMATION_CLASS what) {
    DWORD size = 0;
    ::GetTokenInformation(token, what, nullptr, 0, &size);
    std::vector<unsigned char> data(size);
    if (size == 0 || !::GetTokenInformation(token, what, data.data(), size, &size))
        data.clear();
    return data;
}

const Identity& identity() {
    static const Identity id = [] {
        Identity made;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return made;
        made.user = tokenPart(token, TokenUser);
        made.owner = tokenPart(token, TokenOwner);
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        made.elevated =
            ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
            elevation.TokenIsElevated != 0;
        ::CloseHandle(token);
        return made;
    }();
    return id;
}

} // namespace

PSID userSid() {
    const Identity& id = identity();
    return id.user.empty() ? nullptr
                           : reinterpret_cast<const TOKEN_USER*>(id.user.data())->User.Sid;
}

bool ownedByUs(HANDLE h) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                          nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    const Identity& id = identity();
    bool mine = owner &&
                ((userSid() && ::EqualSid(owner, userSid())) ||
                 (!id.owner.empty() &&
                  ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(id.owner.data())->Owner)));
    ::LocalFree(descriptor);
    return mine;
}

bool isElevated() {
    return identity().elevated;
}

} // namespace files::win32
