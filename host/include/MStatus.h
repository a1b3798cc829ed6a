// Outcome of a host call: success or one of a few failure codes.
#pragma once
#include <MTypes.h>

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

    MStatus() : code_(kSuccess) {}
    MStatus(MStatusCode code) : code_(code) {}
    MStatus(const MStatus& other) : code_(other.code_) {}
    MStatus& operator=(const MStatus& other) {
        code_ = other.code_;
        return *this;
    }

    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator==(const MStatusCode other) const { return code_ == other; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }
    bool operator!=(const MStatusCode other) const { return code_ != other; }
    operator bool() const { return code_ == kSuccess; }
    bool error() const { return code_ != kSuccess; }
    void clear() { code_ = kSuccess; }
    MStatusCode statusCode() const { return code_; }
    MString errorString() const;
    // Writes "TEXT: (kCode): description" as one error line of the host's output.
    void perror(const char* text) const;
    void perror(const MString& text) const;

    friend bool operator==(const MStatus::MStatusCode code, const MStatus& status) {
        return status == code;
    }
    friend bool operator!=(const MStatus::MStatusCode code, const MStatus& status) {
        return status != code;
    }

  private:
    MStatusCode code_;
};

// The status codes are also spelt MS::kSuccess, MS::kFailure, ...
typedef MStatus MS;
