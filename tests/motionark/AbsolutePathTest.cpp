// Paths as the removal of rescue folders compares them, cut by the rules of each system: the
// Windows rules are checked here on every system, as the removal uses them on Windows.
#include "absolutePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using absolutePath::Rules;
using Parts = std::vector<std::string>;

// Each case expects either the parts of the path or empty parts with a reason; a relative path is
// resolved against the working folder, so "x\\y" from "C:/work/dir" gives C:, work, dir, x, y.
TEST(AbsolutePath, PartsByEachSystemsRules) {
    // These three texts must match, byte for byte, the reasons partsOf writes when it refuses a
    // path.
    const std::string none = "the working folder cannot be told";
    const std::string noShare = "it names no share";
    const std::string otherDrive = "it counts from another drive's working folder";
    // Empty parts mean a refused path; an empty reason means the path was accepted.
    struct Case {
        Rules rules;
        const char* working;
        const char* path;
        Parts parts;
        std::string reason;
    };
    // Under Posix rules the root becomes a leading "" part. Windows drives are upper-cased and a
    // share root such as "//server/share" stays one part. "." and trailing separators are dropped,
    // while ".." is kept as a part.
    const Case cases[] = {
        {Rules::Posix, "/w/d", "/a/b", {"", "a", "b"}, ""},
        {Rules::Posix, "/w/d", "a/./b/", {"", "w", "d", "a", "b"}, ""},
        {Rules::Posix, "/w/d", "/a/../b", {"", "a", "..", "b"}, ""},
        // Neither a backslash nor a drive letter means anything here.
        {Rules::Posix, "/w/d", "a\\b", {"", "w", "d", "a\\b"}, ""},
        {Rules::Posix, "/w/d", "C:/x", {"", "w", "d", "C:", "x"}, ""},
        {Rules::Posix, "", "a", {}, none},
        {Rules::Posix, "", "/a", {"", "a"}, ""},

        {Rules::Windows, "C:/work/dir", "C:/ws/x", {"C:", "ws", "x"}, ""},
        {Rules::Windows, "C:/work/dir", "c:\\ws\\x\\", {"C:", "ws", "x"}, ""},
        {Rules::Windows, "C:/work/dir", "C:\\ws/.\\x", {"C:", "ws", "x"}, ""},
        {Rules::Windows, "C:/work/dir", "x\\y", {"C:", "work", "dir", "x", "y"}, ""},
        {Rules::Windows, "C:/work/dir", "a\\..\\b", {"C:", "work", "dir", "a", "..", "b"}, ""},
        {Rules::Windows, "C:/work/dir", "\\x\\y", {"C:", "x", "y"}, ""},
        {Rules::Windows, "C:/work/dir", "/x", {"C:", "x"}, ""},
        {Rules::Windows, "C:/work/dir", "C:x", {"C:", "work", "dir", "x"}, ""},
        {Rules::Windows, "C:/work/dir", "D:x", {}, otherDrive},
        {Rules::Windows, "C:/work/dir", "\\\\server\\share\\a", {"//server/share", "a"}, ""},
        {Rules::Windows, "C:/work/dir", "//server/share", {"//server/share"}, ""},
        {Rules::Windows, "C:/work/dir", "//server", {}, noShare},
        {Rules::Windows, "C:/work/dir", "///server/share", {}, noShare},
        {Rules::Windows, "C:/work/dir", "\\\\?\\C:\\x", {}, noShare},
        {Rules::Windows, "C:/work/dir", "//./pipe/x", {}, noShare},
        {Rules::Windows, "C:/work/dir", "//server/../x", {}, noShare},
        {Rules::Windows, "//srv/sh/w", "/x", {"//srv/sh", "x"}, ""},
        {Rules::Windows, "//srv/sh/w", "x", {"//srv/sh", "w", "x"}, ""},
        {Rules::Windows, "//srv/sh/w", "C:x", {}, otherDrive},
        {Rules::Windows, "", "D:/x", {"D:", "x"}, ""},
        {Rules::Windows, "", "x", {}, none},
        {Rules::Windows, "", "\\x", {}, none},
    };
    for (const Case& c : cases) {
        // Seeding a value shows that partsOf always writes the reason, clearing it to "" on
        // success.
        std::string reason = "left over";
        // Streaming the path and working folder names the failing case, since the loop runs every
        // case.
        EXPECT_EQ(absolutePath::partsOf(c.path, c.working, c.rules, reason), c.parts)
            << c.path << " from " << c.working;
        EXPECT_EQ(reason, c.reason) << c.path << " from " << c.working;
    }
}

// folderOf joins the first n parts with a "/" after each: {"", "a", "b"} with 2 gives "" + "/" +
// "a" + "/" = "/a/".
TEST(AbsolutePath, FolderOfTheFirstParts) {
    EXPECT_EQ(absolutePath::folderOf({"", "a", "b"}, 2), "/a/");
    EXPECT_EQ(absolutePath::folderOf({"C:", "a"}, 1), "C:/");
    EXPECT_EQ(absolutePath::folderOf({"//s/sh", "a"}, 2), "//s/sh/a/");
}
