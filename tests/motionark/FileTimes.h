// Sets a file's or folder's last-write time from local date and time parts.
#pragma once
#include <ctime>
#include <filesystem>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/time.h>
#endif

// Turns calendar parts into a local instant with std::mktime, then writes that instant as the
// path's last-access and last-write time, through a Windows handle or through utimes elsewhere; a
// path that cannot be opened or changed is left as it was.
inline void setLocalWriteTime(const std::filesystem::path& path, int year, int month, int day,
                              int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime choose standard or daylight time for that date.
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
#if defined(_WIN32)
    // Folders too: opened with backup semantics.
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    // 100-nanosecond steps since 1601-01-01.
    ULONGLONG ticks = (static_cast<ULONGLONG>(when) + 11644473600ULL) * 10000000ULL;
    // FILETIME takes the low 32 bits first, then the high 32 bits.
    FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SetFileTime(h, nullptr, &written, &written);
    CloseHandle(h);
#else
    // Access time, then modification time, both in whole seconds.
    timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), times);
#endif
}
