// Sets a file's or folder's last-write time from local date and time parts.
#pragma once
#include <chrono>
#include <ctime>
#include <filesystem>
#if !defined(_WIN32)
#include <sys/time.h>
#endif

inline void setLocalWriteTime(const std::filesystem::path& path, int year, int month, int day,
                              int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    std::time_t when = std::mktime(&t);
#if defined(_WIN32)
    std::error_code ec;
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::from_sys(
                  std::chrono::system_clock::from_time_t(when)),
        ec);
#else
    timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), times);
#endif
}
