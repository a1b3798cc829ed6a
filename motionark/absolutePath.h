// Paths as the removal of rescue folders compares them: made absolute and cut into parts, by
// the rules of the system the plug-in runs on, or of either one (for tests on any system).
#pragma once
#include <string>
#include <vector>

namespace absolutePath {

// How a path names its folders. Posix: "/" separates, and a path is absolute when it begins
// with "/". Windows: "/" and "\\" separate; a path begins at a drive ("C:/", the letter taken
// in upper case), at a share ("//server/share", kept as one part), or at the working folder's
// drive or share ("/x"); "C:x" counts from the working folder when that is on drive C:.
enum class Rules { Posix, Windows };

#if defined(_WIN32)
inline constexpr Rules kSystemRules = Rules::Windows;
#else
inline constexpr Rules kSystemRules = Rules::Posix;
#endif

// The parts of a path made absolute against the working folder (an absolute path in "/"
// form; "" when it cannot be told), without empty and "." parts; ".." parts stay. Part 0 is the
// root: "" for "/", "C:" for a drive, "//server/share" for a share. Empty with the reason when
// the path cannot be made absolute: no working folder, a drive-relative path of another drive,
// or a share or device path without a server and a share.
std::vector<std::string> partsOf(const std::string& path, const std::string& workingFolder,
                                 Rules rules, std::string& reason);

// The folder of the first count parts (the root counts as one), with a "/" at its end:
// "/a/b/", "C:/a/", "//server/share/a/".
std::string folderOf(const std::vector<std::string>& parts, std::size_t count);

} // namespace absolutePath
