// Syntax and argument parsing, with the host's errors for bad flags and arguments.
#include "HostFixture.h"

#include <MArgDatabase.h>
#include <hostsim/api/ApiAccess.h>

using hostsim::Value;

// The fixture builds one syntax that all the parsing tests share, plus argument lists made from
// typed items.
class ArgParserTest : public HostFixture {
  protected:
    // Query and edit are enabled, -v takes no argument, and string objects are optional, with a
    // minimum of 0.
    MSyntax syntax() {
        MSyntax s;
        s.enableQuery(true);
        s.enableEdit(true);
        s.addFlag("-n", "-number", MSyntax::kLong);
        s.addFlag("-lsc", "-loadScript", MSyntax::kString, MSyntax::kString);
        s.addFlag("-b", "-bool", MSyntax::kBoolean);
        s.addFlag("-d", "-double", MSyntax::kDouble);
        s.addFlag("-v", "-version");
        s.setObjectType(MSyntax::kStringObjects, 0);
        return s;
    }
    // The items are pushed straight into the list's storage; the bool marks each item as a flag
    // token or as an argument.
    static MArgList args(std::initializer_list<std::pair<Value, bool>> items) {
        MArgList list;
        for (const auto& [v, flag] : items)
            hostsim::argItems(list).push_back({v, flag});
        return list;
    }
    static std::pair<Value, bool> flag(const char* f) { return {Value::ofString(f), true}; }
    static std::pair<Value, bool> str(const char* s) { return {Value::ofString(s), false}; }
    static std::pair<Value, bool> num(int i) { return {Value::ofInt(i), false}; }
};

TEST_F(ArgParserTest, ReadsFlagsByShortOrLongNameAndObjects) {
    MStatus status;
    // After each flag has taken its arguments, obj1 and obj2 are left over and become objects;
    // "on" is read as true for -b.
    MArgDatabase db(syntax(),
                    args({flag("-number"), num(7), flag("-lsc"), str("a.mel"), str("cmd;"),
                          flag("-b"), str("on"), str("obj1"), str("obj2")}),
                    &status);
    ASSERT_OK(status);
    EXPECT_TRUE(db.isFlagSet("-n"));
    EXPECT_TRUE(db.isFlagSet("-loadScript"));
    EXPECT_FALSE(db.isFlagSet("-v"));
    int n = 0;
    EXPECT_OK(db.getFlagArgument("-n", 0, n));
    EXPECT_EQ(n, 7);
    MString second;
    EXPECT_OK(db.getFlagArgument("-loadScript", 1, second));
    EXPECT_EQ(second, "cmd;");
    bool b = false;
    EXPECT_OK(db.getFlagArgument("-b", 0, b));
    EXPECT_TRUE(b);
    // -n takes a single argument, so index 1 does not exist.
    EXPECT_FALSE(db.getFlagArgument("-n", 1, n)); // no second argument
    MStringArray objects;
    EXPECT_OK(db.getObjects(objects));
    ASSERT_EQ(objects.length(), 2u);
    EXPECT_EQ(objects[1], "obj2");
}

TEST_F(ArgParserTest, QueryModeFlagsTakeNoArguments) {
    MStatus status;
    // In query mode -lsc takes none of its two arguments, so ctx1 becomes an object; -q may come
    // after another flag.
    MArgDatabase db(syntax(), args({flag("-lsc"), flag("-q"), str("ctx1")}), &status);
    ASSERT_OK(status);
    EXPECT_TRUE(db.isQuery());
    EXPECT_FALSE(db.isEdit());
    EXPECT_TRUE(db.isFlagSet("-lsc"));
    MStringArray objects;
    db.getObjects(objects);
    ASSERT_EQ(objects.length(), 1u);
    EXPECT_EQ(objects[0], "ctx1");
}

// A context command adds its flags through the copy that syntax() gives: copies of a syntax are
// one syntax, whether copied before or after the flag was added.
TEST_F(ArgParserTest, CopiesOfASyntaxAreOneSyntax) {
    MSyntax original;
    MSyntax copy = original;
    MSyntax assigned;
    assigned = original;
    // The flag and query mode are added through the copy only, yet the loop below finds both on
    // the original and on the assigned syntax.
    ASSERT_OK(copy.addFlag("-sp", "-snap", MSyntax::kBoolean));
    copy.enableQuery(true);
    for (const MSyntax* s : {&original, &assigned}) {
        MStatus status;
        MArgDatabase db(*s, args({flag("-q"), flag("-snap")}), &status);
        ASSERT_OK(status);
        EXPECT_TRUE(db.isQuery());
        EXPECT_TRUE(db.isFlagSet("-sp"));
    }
}

TEST_F(ArgParserTest, BadInputFailsWithTheHostsError) {
    struct Case {
        MArgList list;
        const char* error;
    };
    // The last case shows that a flag token ends the arguments, so -lsc gets only "a" out of the 2
    // it needs.
    std::vector<Case> cases = {
        {args({flag("-nope")}), "Invalid flag '-nope'."},
        {args({flag("-n")}), "Flag '-number' needs 1 argument."},
        {args({flag("-n"), str("abc")}),
         "Invalid argument 1 of flag '-number', 'abc'. Expected argument of type 'int'."},
        {args({flag("-d"), str("1.5x")}),
         "Invalid argument 1 of flag '-double', '1.5x'. Expected argument of type 'float'."},
        {args({flag("-b"), str("maybe")}),
         "Invalid argument 1 of flag '-bool', 'maybe'. Expected argument of type 'boolean'."},
        {args({flag("-lsc"), str("a"), flag("-v")}), "Flag '-loadScript' needs 2 arguments."},
    };
    for (auto& c : cases) {
        // The output is cleared before each case, so errors() holds only that case's message.
        clearOutput();
        MStatus status;
        MArgDatabase db(syntax(), c.list, &status);
        EXPECT_FALSE(status) << c.error;
        ASSERT_EQ(errors().size(), 1u) << c.error;
        EXPECT_EQ(errors()[0], c.error);
        // A parse that fails leaves no flag set, even in the cases where -n was given.
        EXPECT_FALSE(db.isFlagSet("-n"));
    }
}

TEST_F(ArgParserTest, ObjectCountsAreChecked) {
    MSyntax none;
    none.addFlag("-v", "-version");
    MStatus status;
    // A syntax with no object type rejects any leftover argument.
    MArgDatabase a(none, args({str("extra")}), &status);
    EXPECT_FALSE(status);
    MSyntax some;
    // Between 2 and 3 objects are required, so one object fails and two pass.
    some.setObjectType(MSyntax::kStringObjects, 2, 3);
    MArgDatabase b(some, args({str("one")}), &status);
    EXPECT_FALSE(status);
    MArgDatabase c(some, args({str("one"), str("two")}), &status);
    EXPECT_OK(status);
}

#if MAYA_API_VERSION >= 201100
TEST_F(ArgParserTest, QueryFlagWithFullArgsTakesItsArgumentInQueryMode) {
    MSyntax s = syntax();
    // With false the argument is not optional, so -n takes 3 even in query mode.
    ASSERT_OK(s.makeFlagQueryWithFullArgs("-number", false));
    MStatus status;
    MArgDatabase db(s, args({flag("-q"), flag("-n"), num(3), flag("-v")}), &status);
    ASSERT_OK(status);
    int n = 0;
    EXPECT_OK(db.getFlagArgument("-n", 0, n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(db.isFlagSet("-v"));
    // Without the argument the query fails to parse, as in edit mode.
    MArgDatabase missing(s, args({flag("-q"), flag("-n")}), &status);
    EXPECT_FALSE(status);
}
#endif
