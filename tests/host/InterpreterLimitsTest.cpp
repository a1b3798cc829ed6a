// The host language at its limits: deep nesting, deep recursion, huge numbers and indexes,
// broken text. Each ends in a result or a clear error, and the host keeps working afterwards.
#include "HostFixture.h"

using hostsim::Value;

namespace {

// Builds the long scripts below by joining part to itself times times; for example repeat("(", 3)
// gives "(((", and a count of 0 or less gives an empty string.
std::string repeat(const std::string& part, int times) {
    std::string r;
    for (int i = 0; i < times; ++i)
        r += part;
    return r;
}

} // namespace

// Adds two checks to the host fixture, shared by every test in this file.
class InterpreterLimitsTest : public HostFixture {
  protected:
    // The script fails with exactly one error, which contains the text.
    void expectOneError(const std::string& script, const std::string& text) {
        // Output is cleared first so errors() counts only this script. Failure messages show just
        // the first 80 characters, since these scripts run to hundreds of thousands of characters.
        clearOutput();
        EXPECT_FALSE(run(script)) << script.substr(0, 80);
        auto shown = errors();
        // ASSERT stops the check before shown[0] is read when there is no error at all.
        ASSERT_EQ(shown.size(), 1u) << script.substr(0, 80) << "\n" << outputText();
        EXPECT_NE(shown[0].find(text), std::string::npos) << shown[0];
    }
    // The host still runs scripts as before.
    void expectHostWorks() { EXPECT_EQ(eval("1 + 1;").asInt(), 2); }
};

// Each script nests 100000 levels deep in a different way: brackets, blocks, unary operators,
// backquotes, assignments, control statements, catch, array literals and indexes.
TEST_F(InterpreterLimitsTest, DeepNestingIsASyntaxErrorNotACrash) {
    const int deep = 100000;
    for (const std::string& script : {
             repeat("(", deep) + "1" + repeat(")", deep) + ";",
             repeat("(", deep),
             repeat("{", deep),
             repeat("{", deep) + repeat("}", deep),
             repeat("!", deep) + "1;",
             repeat("- ", deep) + "1;",
             repeat("`print (", deep),
             "$a = " + repeat("$a = ", deep) + "1;",
             repeat("if (1) ", deep) + "print 1;",
             repeat("while (0) ", deep) + ";",
             repeat("catch(", deep) + "1" + repeat(")", deep) + ";",
             "int $a[] = " + repeat("{", deep) + "1" + repeat("}", deep) + ";",
             "print " + repeat("$a[", deep) + "0" + repeat("]", deep) + ";",
         }) {
        expectOneError("print \"never\";\n" + script, "line 2: Syntax error: too deeply nested");
        EXPECT_TRUE(lines(hostsim::OutputKind::Print).empty()); // nothing of the text ran
    }
    expectHostWorks();
}

// GCC 12 at -O3 reports a false -Wrestrict inside std::string for "text" + std::string&&
// (GCC bug 105329); the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
TEST_F(InterpreterLimitsTest, OrdinaryNestingAndLongOperatorChainsStillWork) {
    EXPECT_EQ(eval(repeat("(", 100) + "7" + repeat(")", 100) + ";").asInt(), 7);
    EXPECT_EQ(eval(repeat("{", 100) + "3;" + repeat("}", 100)).asInt(), 3);
    // 100 negations are an even count, so the result is the truth value of 5, which is 1.
    EXPECT_EQ(eval(repeat("!", 100) + "5;").asInt(), 1);
    // Long chains of one operator level are flat: no nesting limit, no deep recursion.
    EXPECT_EQ(eval("0" + repeat(" + 1", 50000) + ";").asInt(), 50000);
    // 1000 appends of "ab" give 2000 characters.
    EXPECT_EQ(eval("\"\"" + repeat(" + \"ab\"", 1000) + ";").asString().size(), 2000u);
    struct Case {
        const char* script;
        const char* result;
    };
    // The cases pin left-to-right order and precedence. "10 - 4 - 3" is (10-4)-3=3, not 9, and "2
    // * 3 % 4" is 6%4=2. In "\"a\" + 1 + 2" the string comes first, so the numbers join as text,
    // giving "a12"; in "1 + 2 + \"a\"" they add to 3 first. || and && stop early, so $undeclared
    // is never read, and they give only 0 or 1.
    for (auto [script, result] : std::initializer_list<Case>{
             {"10 - 4 - 3;", "3"},
             {"2 * 3 % 4;", "2"},
             {"100 / 10 / 5;", "2"},
             {"1 + 2 * 3 - 4 / 2;", "5"},
             {"\"a\" + 1 + 2;", "a12"},
             {"1 + 2 + \"a\";", "3a"},
             {"1 < 2 == 1;", "1"},
             {"1 || $undeclared;", "1"},
             {"0 && $undeclared;", "0"},
             {"0 || 0 || 3;", "1"},
             {"1 && 2 && 0;", "0"},
             {"0 && 1 || 1;", "1"},
         }) {
        // Each case starts from a fresh host.
        host().reset();
        EXPECT_EQ(eval(script).display(), result) << script;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST_F(InterpreterLimitsTest, DeepRecursionEndsWithAnError) {
    // f calls itself without end, and the error names the procedure that went too deep.
    expectOneError("proc f(int $n) { f($n + 1); } f(0);", "Procedure calls nest too deep in f.");
    // eval running itself through a global variable has no procedure to count.
    expectOneError("string $s = \"eval $s;\"; eval $s;", "The script nests too deep");
    // Procedures at their depth limit, each holding a deeply nested expression.
    std::string body = repeat("-(", 120) + "$n" + repeat(")", 120);
    clearOutput();
    // Here 500 levels of g each hold 120 nested negations. Only that some error appears is
    // checked, not which limit fired; what matters is that the host keeps working afterwards.
    run("proc int g(int $n) { if ($n <= 0) return 0; return g($n - 1) + " + body + "; } g(500);");
    ASSERT_FALSE(errors().empty());
    expectHostWorks();
    // catch keeps a script going after such an error.
    EXPECT_EQ(eval("global proc h() { h(); } catch(h()) + catch(eval(\"h()\"));").asInt(), 2);
    expectHostWorks();
}

TEST_F(InterpreterLimitsTest, NestedCatchReportsOnlyTheInnermostFailure) {
    Value v = eval(repeat("catch(", 100) + "`noSuchThing`" + repeat(")", 100) + ";");
    EXPECT_EQ(v.asInt(), 0); // the innermost catch took the error; the outer ones saw none
    EXPECT_EQ(errors().size(), 1u);
    // The innermost catch(1/0) gives 1 and catch(1) gives 0. Then 0 + 1/0 fails, so the outer
    // catch gives 1.
    EXPECT_EQ(eval("catch(catch(catch(1/0)) + 1/0);").asInt(), 1);
}

TEST_F(InterpreterLimitsTest, HugeArrayIndexesAreRefused) {
    // Each index is negative, at or past the int limits, or a huge float. Each must give the one
    // error and leave the two-element array unchanged.
    for (const char* index : {"2000000000", "-1", "2147483647", "-2147483648", "1e300"}) {
        clearOutput();
        EXPECT_FALSE(run("int $a[] = {1, 2}; $a[" + std::string(index) + "] = 1;")) << index;
        ASSERT_EQ(errors().size(), 1u) << index;
        EXPECT_EQ(errors()[0], "line 1: Array index out of bounds.");
        EXPECT_EQ(eval("size($a);").asInt(), 2) << index; // nothing was added
    }
    EXPECT_EQ(eval("int $b[]; $b[1e300];").asInt(), 0); // reading far out gives the empty value
}

// Whole numbers wrap as 32-bit two's complement, so 2147483647 + 1 gives -2147483648, and
// -2147483648 / -1 wraps rather than failing. Literals past the int range stay floats; 1e999 is
// inf. Storing a float in an int clamps to the int limits, and inf - inf stores 0. Division
// truncates toward zero (-7/2 is -3), and % takes the sign of the left side (7 % -3 is 1).
TEST_F(InterpreterLimitsTest, WholeNumbersWrapAroundAndBigLiteralsBecomeFloats) {
    struct Case {
        const char* script;
        const char* result;
    };
    for (auto [script, result] : std::initializer_list<Case>{
             {"2147483647 + 1;", "-2147483648"},
             {"-2147483648 - 1;", "2147483647"},
             {"2147483647 * 2;", "-2"},
             {"-2147483648 / -1;", "-2147483648"},
             {"-2147483648 % -1;", "0"},
             {"int $i = -2147483648; -$i;", "-2147483648"},
             {"int $i = 2147483647; $i++; $i;", "-2147483648"},
             {"int $i = -2147483648; $i--; $i;", "2147483647"},
             {"int $i = 2147483647; $i += 1; $i;", "-2147483648"},
             {"99999999999;", "99999999999"},
             {"1e999;", "inf"},
             {"-1e999;", "-inf"},
             {"int $i = 1e100; $i;", "2147483647"},
             {"int $i = -1e100; $i;", "-2147483648"},
             {"int $i = 1e999 - 1e999; $i;", "0"},
             {"int $i = \"99999999999\"; $i;", "2147483647"},
             {"int $a[] = {1e100, -1e100}; $a[0] + \" \" + $a[1];", "2147483647 -2147483648"},
             {"7 % -3;", "1"},
             {"-7 / 2;", "-3"},
         }) {
        host().reset();
        EXPECT_EQ(eval(script).display(), result) << script;
    }
    // A zero divisor gives the same error whether it is a literal or a variable.
    for (const char* script : {"5 / 0;", "5 % 0;", "int $z = 0; -2147483648 / $z;"})
        expectOneError(script, "Division by zero.");
}

// The expected text traces as follows. The for loop skips 2 and breaks at 5, giving "0134". The
// while loop continues from inside a nested block on odd values and breaks once $j passes 6,
// giving "246". The do loop skips 2 and breaks at 4, giving "13". The for-in skips "b" and breaks
// at "d", giving "ac".
TEST_F(InterpreterLimitsTest, BreakAndContinueInsideBlocksOfEveryLoop) {
    Value v = eval(R"(
        string $s = "";
        for ($i = 0; $i < 10; $i++) { if ($i == 2) { continue; } if ($i == 5) { break; } $s += $i; }
        $s += "|";
        int $j = 0;
        while (1) { $j++; { if ($j % 2) continue; } if ($j > 6) break; $s += $j; }
        $s += "|";
        int $k = 0;
        do { $k++; if ($k == 2) continue; if ($k == 4) { break; } $s += $k; } while ($k < 9);
        $s += "|";
        for ($w in {"a", "b", "c", "d"}) { if ($w == "b") continue; { if ($w == "d") break; } $s += $w; }
        $s;
    )");
    EXPECT_EQ(v.asString(), "0134|246|13|ac");
    // Outside a loop they end nothing but the block they stand in.
    EXPECT_EQ(eval("proc p() { break; } p(); { continue; } 4;").asInt(), 4);
}

TEST_F(InterpreterLimitsTest, BrokenTextIsASyntaxError) {
    struct Case {
        std::string script;
        const char* error;
    };
    // Each case must give one error that begins with the listed text. The length argument to
    // std::string keeps the embedded NUL in the script. An empty expected text marks a script that
    // must succeed: vertical tab and form feed are taken as blanks.
    for (const auto& [script, error] : std::initializer_list<Case>{
             {"print 1;\n/* never closed", "line 2: Syntax error: unterminated comment"},
             {"print \"never closed", "line 1: Syntax error: unterminated string"},
             {"print \"ends in a backslash\\", "line 1: Syntax error: unterminated string"},
             {"string $s = \"x", "line 1: Syntax error: unterminated string"},
             {"print `ls", "line 1: Syntax error: missing closing backquote"},
             {"{ print 1;", "line 1: Syntax error: missing \"}\""},
             {"print 1 /* open", "line 1: Syntax error: unterminated comment"},
             {std::string("print a\0b;", 10),
              "line 1: Syntax error: unexpected character (code 0)"},
             {std::string("1 + \0;", 6), "line 1: Syntax error: unexpected character (code 0)"},
             {"ls \v\f;", ""},
             {"print $;", "line 1: Syntax error: bad variable name"},
             {"for (;;", "line 1: Syntax error"},
             {"proc (", "line 1: Syntax error"},
         }) {
        clearOutput();
        MStatus status = run(script);
        if (*error == '\0') {
            EXPECT_TRUE(static_cast<bool>(status)) << outputText();
            continue;
        }
        EXPECT_FALSE(status) << script;
        ASSERT_EQ(errors().size(), 1u) << script;
        // rfind(error, 0) == 0 is a prefix test, so errors may carry more text after the listed
        // start.
        EXPECT_EQ(errors()[0].rfind(error, 0), 0u) << script << " -> " << errors()[0];
    }
    expectHostWorks();
}

TEST_F(InterpreterLimitsTest, RunawayTextsAreStopped) {
    // $s doubles on each pass, starting from one character, so the length limit is reached after
    // 24 doublings.
    expectOneError("string $s = \"x\"; while (1) $s += $s;",
                   "The text would be longer than 16777216 characters.");
    // The step limit (a test aid) ends endless loops.
    host().setScriptStepLimit(1000);
    // With the limit at 1000, the endless loop is stopped and reported as one error.
    expectOneError("while (1) ;", "The script was stopped after 1000 statements.");
    // catch can't keep a stopped text going: the next statement stops it again.
    clearOutput();
    // The outer loop's own statements count too. Once eval is stopped inside catch, the next
    // statement is stopped again, so run fails and the last error is the stop message.
    EXPECT_FALSE(run("for (;;) { catch(eval(\"while (1) ;\")); }"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "line 1: The script was stopped after 1000 statements.");
    // The step limit is set back to 0 before the final check.
    host().setScriptStepLimit(0);
    expectHostWorks();
}

// GCC 12 at -O3 reports a false -Wrestrict inside std::string for "text" + std::string&&
// (GCC bug 105329); the concatenation is sound.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
TEST_F(InterpreterLimitsTest, MatchTakesLongTextsAndRefusesRunawayExpressions) {
    // A long text once overflowed the stack of the regular expression matcher.
    EXPECT_EQ(eval("string $s = \"a\"; for ($i = 0; $i < 17; $i++) $s += $s;"
                   "size(`match \"(a|b)*\" $s`);")
                  .asInt(),
              131072);
    struct Case {
        const char* pattern;
        const char* text;
        const char* result;
    };
    // "[0-9]{5,}" needs at least five digits, so it finds "0001234". The triple {20} needs 8000
    // a's, so against "aaa" it gives an empty text. "\\\\(a" loses one escape level in C++ and one
    // in the host string, leaving an escaped bracket for the matcher.
    for (auto [pattern, text, result] : std::initializer_list<Case>{
             {"[0-9]{5,}", "scene_0001234.ma", "0001234"},
             {"(x|y)+z{2}", "axyzzz", "xyzz"},
             {"[(]a[)]", "b(a)", "(a)"},
             {"\\\\(a", "(a", "(a"},
             {"((a{20}){20}){20}", "aaa", ""},
             {"a+++b+?", "xaaab", "aaab"},
         })
        EXPECT_EQ(eval(std::string("match \"") + pattern + "\" \"" + text + "\";").asString(),
                  result)
            << pattern;
    // ((a{100}){100}){100} spans 10^6 repeats and is too large. a{30000} passes the 255 limit on a
    // single count. a{2,1} has its lower bound above its upper bound.
    for (auto [pattern, error] : std::initializer_list<std::pair<std::string, const char*>>{
             {repeat("(", 100000) + "a", "match: the regular expression nests too deep."},
             {"(a{30000}){30000}", "match: the regular expression repeats more than 255 times."},
             {"((a{100}){100}){100}", "match: the regular expression is too large."},
             {"a" + repeat("+", 40), "match: the regular expression is too large."},
             {"a{2,1}", "match: bad regular expression \"a{2,1}\"."},
         }) {
        clearOutput();
        EXPECT_FALSE(run("match \"" + pattern + "\" \"aaa\";"));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], error);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
