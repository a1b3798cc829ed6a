// The host language: values, variables, control flow, procedures, commands and errors.
#include "HostFixture.h"

using hostsim::Value;

// Adds nothing to the host fixture; each test uses its run, eval and output checks.
class InterpreterTest : public HostFixture {};

TEST_F(InterpreterTest, ExpressionsAndVariables) {
    struct Case {
        const char* script;
        const char* result;
    };
    // Each case compares the display text of the script's last value. 7/2 is whole-number division
    // giving 3, but 7.0/2 gives 3.5. int $i = 2.9 truncates to 2. Setting $a[3] grows a
    // two-element array to 4. "2" < "10" compares as text, giving 0. true, on and yes count 1 and
    // false counts 0, so the sum is 3.
    for (auto [script, result] : std::initializer_list<Case>{
             {"1 + 2 * 3;", "7"},
             {"7 / 2;", "3"},
             {"7.0 / 2;", "3.5"},
             {"\"a\" + 1 + 2;", "a12"},
             {"string $s = \"x\"; $s += \"y\"; $s;", "xy"},
             {"int $i = 2.9; $i;", "2"},
             {"float $f = 1; $f / 4;", "0.25"},
             {"string $a[] = {\"p\", \"q\"}; $a[3] = \"r\"; size($a);", "4"},
             {"string $a[]; $a[size($a)] = \"z\"; $a[0];", "z"},
             {"\"abc\" == \"abc\";", "1"},
             {"2 < 10;", "1"},
             {"\"2\" < \"10\";", "0"},
             {"!0 && (1 || 0);", "1"},
             {"true + on + yes + false;", "3"},
             {"int $i = 5; $i++; $i;", "6"},
             {"3 > 2 ? \"y\" : \"n\";", "y"},
             {"\"tab\\there\\n\";", "tab\there\n"},
             {"-1 - -2;", "1"},
         }) {
        // Reset so variables declared in one case are gone in the next.
        host().reset();
        EXPECT_EQ(eval(script).display(), result) << script;
    }
}

// Elements, sizes and texts are read from the variable itself and "+=" appends to a string
// variable's own text: each case gives what reading a copy gave.
TEST_F(InterpreterTest, InPlaceReadsAndAppendsGiveWhatCopiesGave) {
    struct Case {
        const char* script;
        const char* result;
    };
    // In $a[($a[1] = 9) - 8] the index is 1, yet the element read is 2, the value before the
    // assignment. $a[$a[0]++] reads index 1, since post-increment gives the old value. changeG
    // sets $g[0] to 7 and returns 0, but 5 is read. $a[$i++] + $a[$i] is 4 + 5 = 9. Appending an
    // array joins its elements with spaces. $f[3] past the end reads 0.
    for (auto [script, result] : std::initializer_list<Case>{
             // A copy taken before an append keeps the text it had.
             {"string $s = \"a\"; string $t = $s; $s += \"b\"; $t + \"|\" + $s;", "a|ab"},
             {"string $s = \"a\"; $s += \"b\"; $s += \"c\";", "abc"},
             {"string $s = \"ab\"; $s += $s; $s += $s;", "abababab"},
             {"string $s; $s += \"\"; size($s);", "0"},
             {"string $s = \"ab\"; $s += 1; $s += 2.5;", "ab12.5"},
             {"string $a[] = {\"p\", \"q\"}; string $s = \"x\"; $s += $a;", "xp q"},
             {"int $i = 1; $i += 2;", "3"},
             {"string $s = \"abc\"; size($s);", "3"},
             {"proc string grow() { string $s; for ($i = 0; $i < 3; $i++) $s += $i; return $s; }"
              " grow() + grow();",
              "012012"},
             // An index that changes the array reads the array as it was before the index.
             {"int $a[] = {1, 2, 3}; $a[($a[1] = 9) - 8];", "2"},
             {"int $a[] = {1, 2, 3}; $a[$a[0]++];", "2"},
             {"global int $g[]; $g = {5, 6};"
              " global proc int changeG() { global int $g[]; $g[0] = 7; return 0; }"
              " $g[changeG()];",
              "5"},
             {"int $a[] = {4, 5}; int $i = 0; $a[$i++] + $a[$i];", "9"},
             {"string $a[]; $a[size($a)] = \"x\"; $a[size($a)] = \"y\"; $a[size($a) - 1];", "y"},
             {"float $f[] = {1.5}; $f[3];", "0"},
         }) {
        host().reset();
        EXPECT_EQ(eval(script).display(), result) << script;
    }
    host().reset();
    EXPECT_FALSE(run("size($nothing);"));
    EXPECT_NE(outputText().find("\"$nothing\" is an undeclared variable."), std::string::npos);
    // Cleared between the two runs so the second find sees only the append's error.
    clearOutput();
    EXPECT_FALSE(run("$nothing += \"x\";"));
    EXPECT_NE(outputText().find("\"$nothing\" is an undeclared variable."), std::string::npos);
}

TEST_F(InterpreterTest, ControlFlowAndProcedures) {
    // Traced: join gives "a-b-c", sum(4) is 4+3+2+1 = 10, and the for-in skips "b", giving "ac".
    Value v = eval(R"(
        global proc string join(string $items[], string $sep) {
            string $out = "";
            for ($i = 0; $i < size($items); $i++) {
                if ($i > 0) $out += $sep;
                $out += $items[$i];
            }
            return $out;
        }
        proc int sum(int $n) { int $t = 0; while ($n > 0) { $t += $n; $n--; } return $t; }
        string $parts[] = {"a", "b", "c"};
        string $all = "";
        for ($p in $parts) { if ($p == "b") continue; $all += $p; }
        join($parts, "-") + ":" + sum(4) + ":" + $all;
    )");
    EXPECT_EQ(v.asString(), "a-b-c:10:ac");
}

TEST_F(InterpreterTest, ProceduresSeeOnlyTheirOwnAndDeclaredGlobals) {
    EXPECT_OK(run("global string $g = \"G\"; string $top = \"T\";"
                  "global proc string readG() { global string $g; return $g; }"));
    EXPECT_EQ(eval("readG();").asString(), "G");
    // $top is top-level but not global, so readTop can't see it, and the failure is the last error
    // shown.
    EXPECT_FALSE(run("global proc string readTop() { return $top; } readTop();"));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), "line 1: \"$top\" is an undeclared variable.");
}

TEST_F(InterpreterTest, PrintCommandSyntaxAndBackquotes) {
    EXPECT_OK(run("print \"hi\\n\"; print(\"x\" + 1); string $a[] = {\"1\", \"2\"}; print $a;"
                  "print `exists print`;"));
    // print(\"x\" + 1) gives "x1". print $a gives each element followed by a newline. exists print
    // prints 1 with no newline.
    EXPECT_EQ(outputText(), "hi\nx11\n2\n1");
}

// The language's own functions run alike in function form and command form, and exists knows
// each of them.
TEST_F(InterpreterTest, LanguageFunctionsInBothForms) {
    struct Case {
        const char* script;
        const char* result;
    };
    // Without separators tokenize splits at spaces. With ",;" each of those characters separates,
    // and the command form gives the count, 3. catchQuiet gives 0 because exists size ran without
    // error.
    for (auto [script, result] : std::initializer_list<Case>{
             {"string $p[]; tokenize \"a b c\" $p; $p;", "a b c"},
             {"string $p[]; tokenize(\"a b c\", $p); $p;", "a b c"},
             {"string $p[]; tokenize \"a,b;c\" \",;\" $p;", "3"},
             {"string $p[]; int $n = tokenize(\"a,b;c\", \",;\", $p); $p[$n - 1];", "c"},
             {"string $p[] = {\"x\"}; clear $p; size($p);", "0"},
             {"int $p[] = {1, 2}; clear($p); size($p);", "0"},
             {"size \"four\";", "4"},
             {"catch `error \"e\"`;", "1"},
             {"catchQuiet(`exists size`);", "0"},
             {"exists tokenize;", "1"},
             {"exists clear;", "1"},
             {"exists catchQuiet;", "1"},
         }) {
        host().reset();
        EXPECT_EQ(eval(script).display(), result) << script << "\n" << outputText();
    }
    // The language's own functions take no flags, and trying one is an error.
    EXPECT_FALSE(run("string $p[]; tokenize -flag \"a\" $p;"));
    EXPECT_EQ(errors().back(), "line 1: tokenize takes no flags.");
}

TEST_F(InterpreterTest, AnErrorEndsTheScriptAndIsShown) {
    EXPECT_FALSE(run("print \"before\\n\";\nnoSuchThing -flag 1;\nprint \"after\\n\";"));
    EXPECT_EQ(outputText(), "before\n// Error: line 2: Cannot find procedure \"noSuchThing\".\n");
}

TEST_F(InterpreterTest, WarningGoesOnAndErrorStopsUnlessCaught) {
    // The warning doesn't stop the script. The caught error is still shown and catch gives 1,
    // printed with no newline, so "1" runs straight into the next error; "after" never prints.
    EXPECT_FALSE(run("warning \"w\"; int $c = catch(`error \"held\"`); print $c;\n"
                     "error \"stop\"; print \"after\";"));
    EXPECT_EQ(outputText(), "// Warning: w\n// Error: held\n1// Error: stop\n");
}

TEST_F(InterpreterTest, SyntaxErrorsRunNothing) {
    EXPECT_FALSE(run("print \"a\";\nif (1 { print \"b\"; }"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("line 2: Syntax error"), std::string::npos) << errors()[0];
    EXPECT_EQ(lines(hostsim::OutputKind::Print).size(), 0u);
}

TEST_F(InterpreterTest, CatchKeepsTheScriptGoing) {
    // The caught failure makes $r 1, while exists runs without error, so $ok is 0; 1*10 + 0 = 10.
    Value v = eval("int $r = catch(`noSuchThing`); int $ok = catch(`exists foo`); $r * 10 + $ok;");
    EXPECT_EQ(v.asInt(), 10);
    EXPECT_EQ(errors().size(), 1u); // the caught error is still shown
}

TEST_F(InterpreterTest, ExistsSourceAndEval) {
    // greet is unknown until the file is sourced. Command form "greet bob" passes bob as a string
    // argument, and sourcing a missing file fails.
    writeFile(tempDir() / "lib.mel",
              "global proc string greet(string $n) { return \"hi \" + $n; }\n");
    EXPECT_EQ(eval("exists greet;").asInt(), 0);
    EXPECT_OK(run("source \"" + (tempDir() / "lib.mel").generic_string() + "\";"));
    EXPECT_EQ(eval("exists greet;").asInt(), 1);
    EXPECT_EQ(eval("eval \"greet(\\\"you\\\")\";").asString(), "hi you");
    EXPECT_EQ(eval("greet bob;").asString(), "hi bob");
    EXPECT_FALSE(run("source \"" + (tempDir() / "missing.mel").generic_string() + "\";"));
}

// A parsed text is freed once it has run: what its procedures need must stay with them, also
// when a procedure defines itself anew while it runs.
TEST_F(InterpreterTest, ProceduresOutliveTheTextsThatDefineThem) {
    // twice is defined inside an eval text and is called after that text has run.
    EXPECT_OK(run("eval \"global proc string twice(string $s) { return $s + $s; }\";"));
    EXPECT_EQ(eval("twice(\"ab\");").asString(), "abab");
    // swap redefines itself while running, yet the rest of its old body still runs and prints "old
    // body goes on". Only the second call runs the new body.
    EXPECT_OK(run(R"(
        global proc swap() {
            eval "global proc swap() { print \"new\\n\"; }";
            string $rest[] = {"old", "body", "goes", "on"};
            for ($w in $rest) print ($w + " ");
            print "\n";
        }
        swap(); swap();)"));
    EXPECT_EQ(outputText(), "old body goes on \nnew\n");
}

TEST_F(InterpreterTest, FileCommandsWorkOnTheFileSystem) {
    // The folder name holds a space and a double quote; quote() passes such a path as a single
    // quoted value.
    auto dir = tempDir() / "a b" / "c\"d";
    // The path goes in as a quoted value; nothing in it can act as a command.
    EXPECT_EQ(eval("sysFile -md " + quote(dir) + ";").asInt(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    writeFile(tempDir() / "a b" / "f1.anic", "x");
    EXPECT_EQ(eval("filetest -d " + quote(dir) + ";").asInt(), 1);
    EXPECT_EQ(eval("filetest -d " + quote(tempDir() / "a b" / "f1.anic") + ";").asInt(), 0);
    std::string folder = (tempDir() / "a b").generic_string() + "/";
    // Listed names are joined with spaces in the display. -fs filters by pattern, and a missing
    // folder gives an empty list.
    EXPECT_EQ(eval("getFileList -fld " + quote(folder) + ";").display(), "c\"d f1.anic");
    EXPECT_EQ(eval("getFileList -fld " + quote(folder) + " -fs \"*.anic\";").display(), "f1.anic");
    EXPECT_EQ(eval("getFileList -fld " + quote(tempDir() / "none") + ";").size(), 0u);
    EXPECT_EQ(eval("sysFile -delete " + quote(tempDir() / "a b" / "f1.anic") + ";").asInt(), 1);
    // gmatch takes a glob pattern, while match takes a regular expression and gives the matched
    // part.
    EXPECT_EQ(eval("gmatch \"00012\" \"[0-9]*\";").asInt(), 1);
    EXPECT_EQ(eval("match \"[0-9]+\" \"ab123c\";").asString(), "123");
}
