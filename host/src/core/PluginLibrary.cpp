// Opening plug-in libraries and finding their exports.
#include "core/PluginLibrary.h"

#include "base/Utf8Path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostsim {

#if defined(_WIN32)
namespace {
std::string utf8(const wchar_t* text, int length) {
    // The first call only measures the UTF-8 size in bytes and the second fills the string; a
    // failed measure gives an empty string.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string r(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, r.data(), size, nullptr, nullptr);
    return r;
}

std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates text, which is why it is released
    // with LocalFree below.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string r = length ? utf8(text, static_cast<int>(length)) : std::string();
    LocalFree(text);
    // System messages end in a line break, which is trimmed together with trailing spaces.
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r' || r.back() == ' '))
        r.pop_back();
    // When the system has no text for the code, the message falls back to "system error" with the
    // number.
    return r.empty() ? "system error " + std::to_string(code) : r;
}
} // namespace

void* openPluginLibrary(const std::string& path, std::string& reason) {
    // The UTF-8 path is turned into a wide path with "/" changed to "\\" before the call.
    std::wstring wide = utf8Path(path).make_preferred().wstring();
    // The library's own folder is searched for the libraries it needs, as the host does.
    HMODULE module = LoadLibraryExW(wide.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        reason = systemMessage(GetLastError());
    return module;
}

void* pluginLibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closePluginLibrary(void* library) {
    FreeLibrary(static_cast<HMODULE>(library));
}

std::string pluginLibraryFile(void* library, const std::string& openedPath) {
    std::wstring name(MAX_PATH, L'\0');
    // The buffer starts at MAX_PATH and doubles while the name fills it; a 300-character name
    // gives 260, then a 520 buffer, then 300, and the string is cut to 300.
    for (;;) {
        DWORD length = GetModuleFileNameW(static_cast<HMODULE>(library), name.data(),
                                          static_cast<DWORD>(name.size()));
        // When the name can't be read, the path the library was opened with is returned instead.
        if (length == 0)
            return openedPath;
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    return utf8Text(std::filesystem::path(name));
}
#else
void* openPluginLibrary(const std::string& path, std::string& reason) {
    // RTLD_NOW resolves every symbol at open, so unresolved symbols fail here and not at a later
    // call; RTLD_LOCAL keeps the plug-in's symbols out of the lookup for libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // dlerror gives the reason for the failed dlopen.
    if (!handle)
        reason = dlerror();
    return handle;
}

void* pluginLibrarySymbol(void* library, const char* name) {
    return dlsym(library, name);
}

void closePluginLibrary(void* library) {
    dlclose(library);
}

// On POSIX systems the path given to dlopen is returned unchanged.
std::string pluginLibraryFile(void*, const std::string& openedPath) {
    return openedPath;
}
#endif

} // namespace hostsim
