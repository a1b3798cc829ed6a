// A mouse cursor: one of the host's own, or one read from a cursor file next to the plug-in.
#pragma once
#include <MString.h>

class OPENMAYA_EXPORT MCursor {
  public:
    MCursor() : name_("defaultCursor") {}
    // A cursor from a file; the host looks for it next to the plug-in and in the plug-in path.
    explicit MCursor(const MString& fileName) : name_(fileName), file_(true) {}

    static const MCursor defaultCursor;
    static const MCursor crossHairCursor;
    static const MCursor doubleCrossHairCursor;
    static const MCursor handCursor;
    static const MCursor pencilCursor;

    // Its file name, or the name of the host cursor ("doubleCrossHairCursor").
    const MString& name() const { return name_; }
    bool fromFile() const { return file_; }
    bool operator==(const MCursor& o) const { return name_ == o.name_ && file_ == o.file_; }
    bool operator!=(const MCursor& o) const { return !(*this == o); }

  private:
    struct HostCursor {};
    MCursor(const char* hostName, HostCursor) : name_(hostName) {}
    MString name_;
    bool file_ = false;
};
