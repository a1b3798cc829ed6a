// Outcome of a host call: success or one of a few failure codes, with an optional text.
#pragma once
#include <MTypes.h>
#include <string>

class MString;

class OPENMAYA_EXPORT MStatus {
  public:
    enum MStatusCode {
        kSuccess = 0,
        kFailure,
        kInsufficientMemory,
        kInvalidParameter,
        kLicenseFailure,
        kUnknownParameter,
        kNotImplemented,
        kNotFound,
        kEndOfFile
    };

    MStatus() = default;
    MStatus(MStatusCode code) : code_(code) {}
    MStatus(MStatusCode code, const MString& text);

    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }
    bool operator==(MStatusCode code) const { return code_ == code; }
    bool operator!=(MStatusCode code) const { return code_ != code; }
    explicit operator bool() const { return code_ == kSuccess; }
    bool error() const { return code_ != kSuccess; }

    MStatusCode statusCode() const { return code_; }
    void clear() {
        code_ = kSuccess;
        text_.clear();
    }
    MString errorString() const;
    // Writes "TEXT: (kCode): description" as one error line of the host's output.
    void perror(const char* text) const;
    void perror(const MString& text) const;

  private:
    MStatusCode code_ = kSuccess;
    std::string text_;
};

namespace MS {
using MStatusCode = MStatus::MStatusCode;
constexpr MStatus::MStatusCode kSuccess = MStatus::kSuccess;
constexpr MStatus::MStatusCode kFailure = MStatus::kFailure;
constexpr MStatus::MStatusCode kInvalidParameter = MStatus::kInvalidParameter;
constexpr MStatus::MStatusCode kNotFound = MStatus::kNotFound;
constexpr MStatus::MStatusCode kNotImplemented = MStatus::kNotImplemented;
} // namespace MS
