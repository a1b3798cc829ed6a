// Host fixture for the Kestrix plug-in: a copy of the module in a folder of the test, with a
// package beside it, loaded by path; temporary script files go to a folder of the test.
#pragma once
#include "HostFixture.h"

#include <string>
#include <utility>
#include <vector>

using ScriptList = std::vector<std::pair<std::string, std::string>>;

class KestrixFixture : public HostFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path pluginFolder() const { return tempDir() / "plug"; }
    std::filesystem::path packagePath() const { return pluginFolder() / "Kestrix_Data.bin"; }
    std::filesystem::path scriptTempFolder() const { return tempDir() / "tmp"; }

    // Writes the package of these (entry name, script) pairs next to the module copy.
    void writePackage(const ScriptList& scripts);
    // Writes a package whose entries hold exactly these bytes (not enciphered).
    void writeRawPackage(const ScriptList& entries);
    // Loads the module copy; the status of the load.
    MStatus loadCopy();
    // Files left in the temporary folder.
    std::vector<std::string> tempLeftovers() const;
    // The error line the plug-in shows for a message and line number.
    static std::string errorLine(const std::string& message, unsigned line);

  private:
    std::string savedTmpDir_;
    bool hadTmpDir_ = false;
};
