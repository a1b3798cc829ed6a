/*
 * Turns status codes into text. codeName maps each listed code to its enumerator name, description
 * maps a few codes to a message, and errorString wraps that message. perror joins the caller's
 * text, the code name and the message into one line and writes it to the host's error output.
 */
#include <MStatus.h>
#include <MString.h>
#include <hostsim/api/Text.h>
#include <hostsim/core/Host.h>

namespace {
const char* codeName(MStatus::MStatusCode code) {
    switch (code) {
    case MStatus::kSuccess:
        return "kSuccess";
    case MStatus::kFailure:
        return "kFailure";
    case MStatus::kInsufficientMemory:
        return "kInsufficientMemory";
    case MStatus::kInvalidParameter:
        return "kInvalidParameter";
    case MStatus::kLicenseFailure:
        return "kLicenseFailure";
    case MStatus::kUnknownParameter:
        return "kUnknownParameter";
    case MStatus::kNotImplemented:
        return "kNotImplemented";
    case MStatus::kNotFound:
        return "kNotFound";
    case MStatus::kEndOfFile:
        return "kEndOfFile";
    }
    // A code value outside the cases above is named kFailure.
    return "kFailure";
}
const char* description(MStatus::MStatusCode code) {
    switch (code) {
    case MStatus::kSuccess:
        return "No Error";
    case MStatus::kInsufficientMemory:
        return "Insufficient Memory";
    case MStatus::kInvalidParameter:
        return "Invalid Parameter";
    case MStatus::kNotImplemented:
        return "Not Implemented";
    case MStatus::kNotFound:
        return "Object Not Found";
    default:
        // kFailure, kLicenseFailure, kUnknownParameter and kEndOfFile have no message of their own
        // and share this one.
        return "Unexpected Internal Failure";
    }
}
} // namespace

MString MStatus::errorString() const {
    return hostsim::toMString(description(code_));
}

void MStatus::perror(const char* text) const {
    // Null text counts as empty; for example perror(nullptr) on kNotFound writes ": (kNotFound):
    // Object Not Found".
    std::string line =
        std::string(text ? text : "") + ": (" + codeName(code_) + "): " + errorString().asChar();
    hostsim::Host::instance().output().write(hostsim::OutputKind::Error, line);
}

void MStatus::perror(const MString& text) const {
    perror(text.asChar());
}
