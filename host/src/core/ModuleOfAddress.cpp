// The library that holds an address: dladdr on POSIX systems, the module handle (its base
// address) on Windows.
#include "core/ModuleOfAddress.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostsim {

const void* moduleBaseOf(const void* address) {
    if (!address)
        return nullptr;
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
#else
    Dl_info info{};
    return dladdr(address, &info) ? info.dli_fbase : nullptr;
#endif
}

} // namespace hostsim
