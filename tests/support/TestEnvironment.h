// Setting the environment variables tests point the plug-ins at, the same way on every system.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// The variable that names the user's temporary folder: TMPDIR on POSIX systems; on Windows TMP,
// the first one GetTempPathW reads.
#if defined(_WIN32)
inline constexpr const char* kTemporaryFolderVariable = "TMP";
#else
inline constexpr const char* kTemporaryFolderVariable = "TMPDIR";
#endif

inline void setEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

inline void setEnvironment(const char* name, const std::filesystem::path& value) {
    std::u8string text = value.u8string();
    setEnvironment(name, std::string(text.begin(), text.end()));
}

inline void setEnvironment(const char* name, const char* value) {
    setEnvironment(name, std::string(value));
}

inline void unsetEnvironment(const char* name) {
#if defined(_WIN32)
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

// Makes a FIFO at the path. POSIX systems only: on Windows there are none, and it fails (the
// cases that need one are left out there, tests/WindowsExclusions.cmake).
#if !defined(_WIN32)
#include <sys/stat.h>
#endif
inline bool makeFifo(const std::filesystem::path& path) {
#if defined(_WIN32)
    (void)path;
    return false;
#else
    return mkfifo(path.c_str(), 0600) == 0;
#endif
}
