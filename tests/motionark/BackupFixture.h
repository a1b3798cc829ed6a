// Fixture for driving the backup plug-in through the host: a scene file path, a backup root
// that the suite's root procedure returns at load, and readers for the stored texts.
#pragma once
#include "HostFixture.h"

#include <sstream>
#include <string>
#include <vector>

class BackupFixture : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        root = (tempDir() / "backup").generic_string() + "/";
        scene = (tempDir() / "scenes" / "shot.ma").generic_string();
        std::filesystem::create_directories(tempDir() / "scenes");
        host().setCurrentFile(scene);
        ASSERT_OK(run("global proc string getMotionArkUsrDirForWindows() { return " + quote(root) +
                      "; }"));
    }
    void load() {
        loadPlugin("motionArk");
        clearOutput();
    }
    // The folder backups go to now.
    std::filesystem::path pointDir() {
        return std::filesystem::path(eval("motionArk -q -newRescuePoint").asString());
    }
    std::string sceneDir() const { return root + "shot{ma}" + encoded(); }
    std::string encoded() const {
        std::string folder = (tempDir() / "scenes").generic_string();
        // A drive "C:" becomes "C$"; the host leaves out the empty part before the first "/".
        bool drive = folder.size() > 1 && folder[1] == ':';
        std::string out = drive ? folder.substr(0, 1) + "$" : "";
        for (char c : folder.substr(drive ? 2 : 1))
            out += c == '/' ? '%' : c;
        return out;
    }
    // The key lines of a stored ".anic" text, without line breaks.
    static std::vector<std::string> keyLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        bool inKeys = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line == "  }")
                inKeys = false;
            if (inKeys)
                lines.push_back(line);
            if (line == "  keys {")
                inKeys = true;
        }
        return lines;
    }
    static std::vector<std::string> tokens(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> t;
        for (std::string w; in >> w;)
            t.push_back(w);
        return t;
    }
    static std::string headerLine(const std::string& text) {
        auto start = text.find("\r\n") + 2;
        return text.substr(start, text.find("\r\n", start) - start);
    }
    std::string root, scene;
};
