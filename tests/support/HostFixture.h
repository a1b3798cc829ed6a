// Test fixture that runs the stand-in host in-process: loads plug-in libraries by name or path,
// runs host-language text, fires scene and idle events and reads the script output.
#pragma once
#include <MStatus.h>
#include <MString.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Passes when the status is a success; a failure names the expression and the status's text.
inline ::testing::AssertionResult statusIsOk(const char* expression, const MStatus& status) {
    if (status)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "status failed: " << expression << ": " << status.errorString().asChar();
}

#define EXPECT_OK(expr) EXPECT_PRED_FORMAT1(statusIsOk, expr)
#define ASSERT_OK(expr) ASSERT_PRED_FORMAT1(statusIsOk, expr)

class HostFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    hostsim::Host& host() { return hostsim::Host::instance(); }
    // A fresh folder for this test, removed afterwards.
    const std::filesystem::path& tempDir() const { return temp_; }

    // Runs text at top level (no idle work); the status tells whether it ran to its end.
    MStatus run(const std::string& text);
    // Runs text and gives the value of its last statement; fails the test on an error.
    hostsim::Value eval(const std::string& text);
    // Runs text like the interactive host: idle work after each top-level statement.
    MStatus runInteractive(const std::string& text);
    void runIdle() { host().runIdle(); }

    void loadPlugin(const std::string& name);
    void unloadPlugin(const std::string& name);

    // The script output as the runner prints it, and the texts of one kind of line.
    std::string outputText() const { return hostsim::Host::instance().output().text(); }
    std::vector<std::string> lines(hostsim::OutputKind kind) const;
    std::vector<std::string> errors() const { return lines(hostsim::OutputKind::Error); }
    std::vector<std::string> infos() const { return lines(hostsim::OutputKind::Info); }
    std::vector<std::string> warnings() const { return lines(hostsim::OutputKind::Warning); }
    void clearOutput() { host().output().clear(); }

    // A path or text as a quoted string literal of the host language.
    static std::string quote(const std::string& text);
    static std::string quote(const std::filesystem::path& p) { return quote(p.generic_string()); }

    static std::string readFile(const std::filesystem::path& path);
    static void writeFile(const std::filesystem::path& path, const std::string& bytes);

  private:
    std::filesystem::path temp_;
};
