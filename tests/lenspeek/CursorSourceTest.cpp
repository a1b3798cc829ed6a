// The tool's cursors from its cursor files: each file gives its own bitmap cursor; a missing or
// damaged file gives the host's default cursor.
#include "CursorSource.h"
#include "LensPeekFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the whole file; an unreadable file gives an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The default open mode truncates, so each write replaces the whole file.
void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST_F(LensPeekTest, CursorFilesGiveTheirOwnBitmapCursors) {
    // Each cursor has to match the fixture's own decoding of the same file, differ from the
    // default and differ from every cursor before it.
    setCursorFolder(PLUGIN_DIR);
    std::vector<MCursor> seen;
    for (const char* file : {"zoom.cur", "zoomIn.cur", "zoomOut.cur", "hand.cur", "rotate.cur"}) {
        MCursor cursor = cursorFromFile(file);
        EXPECT_EQ(cursor, fileCursor(file)) << file;
        EXPECT_NE(cursor, MCursor::defaultCursor) << file;
        for (const MCursor& other : seen)
            EXPECT_NE(cursor, other) << file;
        seen.push_back(cursor);
    }
    // seen[0] is the one from zoom.cur.
    const hostsim::CursorShape& zoom = hostsim::cursorShape(seen[0]);
    EXPECT_EQ(zoom.width, 16);
    EXPECT_EQ(zoom.height, 16);
    EXPECT_EQ(zoom.hotX, 6);
    EXPECT_EQ(zoom.hotY, 6);
}

TEST_F(LensPeekTest, MissingOrDamagedCursorFilesGiveTheDefaultCursor) {
    std::string good = bytesOf(fs::path(PLUGIN_DIR) / "zoom.cur");
    // Pinning the size keeps the patched offsets below inside the file.
    ASSERT_EQ(good.size(), 198u);
    std::string icon = good, deep = good, tall = good;
    icon[2] = 1;                      // an icon, not a cursor
    deep[22 + 14] = 4;                // 4 bits per pixel
    tall[7] = static_cast<char>(200); // larger than a cursor
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""},
                 {"header", good.substr(0, 21)},
                 {"truncated", good.substr(0, 150)},
                 {"icon", icon},
                 {"deep", deep},
                 {"tall", tall}};
    // The damaged copies are read from the temporary folder instead of the plug-in folder.
    setCursorFolder(tempDir().generic_string().c_str());
    for (const auto& c : cases) {
        write(tempDir() / (std::string(c.name) + ".cur"), c.bytes);
        EXPECT_EQ(cursorFromFile((std::string(c.name) + ".cur").c_str()), MCursor::defaultCursor)
            << c.name;
    }
    EXPECT_EQ(cursorFromFile("absent.cur"), MCursor::defaultCursor);
    // A good copy in the same folder reads.
    write(tempDir() / "copy.cur", good);
    // The copy gives the same cursor as zoom.cur, so the result depends on the bytes, not on the
    // file's name or folder.
    EXPECT_EQ(cursorFromFile("copy.cur"), fileCursor("zoom.cur"));
}
