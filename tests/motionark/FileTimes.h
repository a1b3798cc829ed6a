// Sets a file's or folder's last-write time from local date and time parts.
#pragma once
#include <ctime>
#include <filesystem>
#include <sys/time.h>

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
    timeval times[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), times);
}
