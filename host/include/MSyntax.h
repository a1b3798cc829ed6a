// The flags and objects a command accepts.
#pragma once
#include <MString.h>
#include <string>
#include <vector>

class OPENMAYA_EXPORT MSyntax {
  public:
    enum MArgType {
        kNoArg = 0,
        kBoolean,
        kLong,
        kUnsigned,
        kDouble,
        kString,
        kDistance,
        kAngle,
        kTime,
        kSelectionItem
    };
    enum MObjectFormat { kNone = 0, kStringObjects, kSelectionList };

    struct Flag {
        std::string shortName; // without the leading "-"
        std::string longName;
        std::vector<MArgType> args;
        bool multiUse = false;
        bool queryWithArgs = false; // takes its arguments in query mode too
        bool queryArgsOptional = false;
    };

    MStatus addFlag(const char* shortName, const char* longName, MArgType a1 = kNoArg,
                    MArgType a2 = kNoArg, MArgType a3 = kNoArg, MArgType a4 = kNoArg,
                    MArgType a5 = kNoArg, MArgType a6 = kNoArg);
    MStatus makeFlagMultiUse(const char* flag);
    // In query mode the flag still takes its arguments (all of them, or none when optional).
    MStatus makeFlagQueryWithFullArgs(const char* flag, bool argsOptional);
    MStatus setObjectType(MObjectFormat format, unsigned int minimum = 0,
                          unsigned int maximum = 0xffffffffu);
    void enableQuery(bool on = true) { query_ = on; }
    void enableEdit(bool on = true) { edit_ = on; }
    void useSelectionAsDefault(bool) {}

    bool canQuery() const { return query_; }
    bool canEdit() const { return edit_; }
    MObjectFormat objectFormat() const { return objects_; }
    unsigned int minObjects() const { return minObjects_; }
    unsigned int maxObjects() const { return maxObjects_; }
    const std::vector<Flag>& flags() const { return flags_; }
    // The flag with this short or long name (with or without "-"), or null.
    const Flag* find(const std::string& name) const;

  private:
    std::vector<Flag> flags_;
    bool query_ = false;
    bool edit_ = false;
    MObjectFormat objects_ = kNone;
    unsigned int minObjects_ = 0;
    unsigned int maxObjects_ = 0xffffffffu;
};
