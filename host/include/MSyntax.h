// The flags and objects a command accepts. Copies of a syntax are the same syntax: a flag added
// through one is seen through every other.
#pragma once
#include <MStatus.h>
#include <MTypes.h>

namespace hostsim {
struct ApiAccess;
struct SyntaxState;
} // namespace hostsim

class OPENMAYA_EXPORT MSyntax {
  public:
    enum MArgType {
        kInvalidArgType,
        kNoArg,
        kBoolean,
        kLong,
        kDouble,
        kString,
        kUnsigned,
        kDistance,
        kAngle,
        kTime,
        kSelectionItem,
        kLastArgType
    };
    enum MObjectFormat {
        kInvalidObjectFormat,
        kNone,
        kStringObjects,
        kSelectionList,
        kLastObjectFormat
    };

    MSyntax();
    MSyntax(const MSyntax& other);
    virtual ~MSyntax();
    MSyntax& operator=(const MSyntax& rhs);

    MStatus addFlag(const char* shortName, const char* longName, MArgType argType1 = kNoArg,
                    MArgType argType2 = kNoArg, MArgType argType3 = kNoArg,
                    MArgType argType4 = kNoArg, MArgType argType5 = kNoArg,
                    MArgType argType6 = kNoArg);
    MStatus makeFlagMultiUse(const char* flag);
#if MAYA_API_VERSION >= 201100
    // In query mode the flag still takes its arguments (all of them, or none when optional).
    MStatus makeFlagQueryWithFullArgs(const char* flag, bool queryArgsAreOptional);
#endif
    void useSelectionAsDefault(bool useSelectionList = false);
    MStatus setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects = 0);
    MStatus setObjectType(MObjectFormat objectFormat, unsigned int minimumObjects,
                          unsigned int maximumObjects);
    void enableQuery(bool supportsQuery = true);
    void enableEdit(bool supportsEdit = true);

  private:
    friend struct hostsim::ApiAccess;
    hostsim::SyntaxState* state_;
};
