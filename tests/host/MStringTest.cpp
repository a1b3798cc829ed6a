// Host text: number texts and the string operations the plug-ins rely on.
#include <MString.h>
#include <MStringArray.h>

#include <gtest/gtest.h>

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

TEST(NumberText, ShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    for (auto [value, text] : std::initializer_list<Case>{{0.5, "0.5"},
                                                          {3, "3"},
                                                          {-2, "-2"},
                                                          {0, "0"},
                                                          {-0.0, "0"},
                                                          {20170203.090507, "20170203.090507"},
                                                          {20170203.0905, "20170203.0905"},
                                                          {1e-10, "1e-10"},
                                                          {0.1, "0.1"},
                                                          {1.0 / 3, "0.3333333333333333"},
                                                          {100000, "100000"}}) {
        MString s;
        s += value;
        EXPECT_EQ(std::string(s.asChar()), text) << value;
        EXPECT_EQ(std::strtod(s.asChar(), nullptr), value == 0 ? 0.0 : value);
    }
}

TEST(MStringOps, JoinsTextsAndNumbers) {
    MString s = MString("Line:") + 276;
    EXPECT_STREQ(s.asChar(), "Line:276");
    s += 1.5;
    s += "x";
    EXPECT_STREQ(s.asChar(), "Line:2761.5x");
    MString unsignedText;
    unsignedText += 4000000000u;
    EXPECT_STREQ(unsignedText.asChar(), "4000000000");
}

TEST(MStringOps, SplitDropsEmptyParts) {
    MStringArray parts;
    MString("/tmp/a//b.ma").split('/', parts);
    ASSERT_EQ(parts.length(), 3u);
    EXPECT_EQ(parts[0], "tmp");
    EXPECT_EQ(parts[2], "b.ma");
    MString("nodelim").split('/', parts);
    ASSERT_EQ(parts.length(), 1u);
    MString("").split('/', parts);
    EXPECT_EQ(parts.length(), 0u);
}

TEST(MStringOps, SubstringIsInclusiveAndClamped) {
    MString s("shot010.ma");
    EXPECT_EQ(s.substring(0, s.length() - 4), "shot010");
    EXPECT_EQ(s.substring(5, 100), "10.ma");
    EXPECT_EQ(s.substring(4, 3), "");
    EXPECT_EQ(s.substring(-3, 1), "sh");
    EXPECT_EQ(s.index('.'), 7);
    EXPECT_EQ(s.index('z'), -1);
    EXPECT_EQ(s.rindex('0'), 6);
#if MAYA_API_VERSION >= 201000
    EXPECT_EQ(s.substringW(0, s.numChars() - 4), "shot010");
    EXPECT_EQ(s.indexW('.'), 7);
    EXPECT_EQ(s.indexW("z"), -1);
    EXPECT_EQ(s.rindexW('0'), 6);
#endif
}

template <typename T>
concept LowersInPlace = requires(T text) {
    { text.toLowerCase() } -> std::same_as<MString&>;
};

// The case changes work on the text itself and hand it back; a const text has none.
TEST(MStringOps, CaseChangesInPlace) {
    MString s("Shot_A");
    s.toLowerCase();
    EXPECT_STREQ(s.asChar(), "shot_a");
    EXPECT_STREQ(s.toUpperCase().asChar(), "SHOT_A");
    EXPECT_STREQ(s.asChar(), "SHOT_A");
    static_assert(LowersInPlace<MString&> && !LowersInPlace<const MString&>);
}

// An integer joined with + goes through the double overload and reads as the same number.
TEST(MStringOps, IntegersJoinThroughDouble) {
    int child = 3;
    unsigned int count = 4000000000u;
    EXPECT_STREQ((MString("child ") + child).asChar(), "child 3");
    EXPECT_STREQ((MString("n") + count).asChar(), "n4000000000");
    EXPECT_STREQ(("x" + MString("y") + "z").asChar(), "xyz");
}

TEST(MStringOps, NumberReading) {
    EXPECT_EQ(MString("2016 Extension 2").asInt(), 2016);
    EXPECT_EQ(MString("00042").asUnsigned(), 42u);
    EXPECT_EQ(MString("abc").asUnsigned(), 0u);
    EXPECT_EQ(MString("-3").asUnsigned(), 0u);
    EXPECT_DOUBLE_EQ(MString("2.5e1").asDouble(), 25.0);
    EXPECT_TRUE(MString(" 12 ").isInt());
    EXPECT_FALSE(MString("12a").isInt());
    EXPECT_TRUE(MString("1e-3").isDouble());
}

template <typename T>
concept JoinsToMString = requires(MString text, T value) {
    text += value;
};

// The host's MString has no char overload: a char goes to the int one and joins as its code, and
// numbers of other widths match no overload at all.
TEST(MStringOps, CharJoinsAsItsCode) {
    MString s("a");
    s += 'b';
    EXPECT_STREQ(s.asChar(), "a98");
    EXPECT_STREQ((MString("x") + 'y').asChar(), "x121");
    static_assert(JoinsToMString<char> && JoinsToMString<float> && JoinsToMString<unsigned int>);
    static_assert(!JoinsToMString<long> && !JoinsToMString<std::size_t>);
    static_assert(!std::is_constructible_v<MString, std::string>);
}

// Reading an element of a const MStringArray gives a copy; only a non-const array hands out
// the element itself.
TEST(MStringArrayAccess, ConstElementsAreCopies) {
    static_assert(std::is_same_v<decltype(std::declval<const MStringArray&>()[0]), MString>);
    static_assert(std::is_same_v<decltype(std::declval<MStringArray&>()[0]), MString&>);
    MStringArray items;
    items.append("first");
    const MStringArray& view = items;
    MString copy = view[0];
    items[0] = "changed";
    EXPECT_STREQ(copy.asChar(), "first");
    EXPECT_STREQ(view[0].asChar(), "changed");
}
