// Recursive-descent parser of the host language. Command arguments are scanned in a mode of
// their own, since bare words there ("cam1Shape.postScale", "left") are texts.
#include "Parser.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <set>

namespace hostsim::lang {
namespace {

// Turns a host-language text into a list of statement trees that hold expression trees, by
// recursive descent over one character position and a line counter. parse builds a Parser over the
// text, and program asks statement for one statement at a time. statement picks a parser by the
// leading word, and expressions descend through assignment, ternary, the binary levels, unary,
// postfix and primary. A statement led by an ordinary word is scanned by command instead: bare
// words and numbers there become literal arguments, while $ variables, parentheses, backquotes and
// braces switch back to expression parsing. The first error throws ParseError with the current
// line, and the Nest guard bounds the depth of statement, assignment and unary calls.
const std::set<std::string> kKeywords = {"if",     "else",   "for",   "in",       "while",
                                         "do",     "return", "break", "continue", "proc",
                                         "global", "string", "int",   "float",    "vector"};

// The cast keeps bytes above 127 from reaching isalpha as negative values, which the C library
// does not allow; the same holds for the two helpers below.
bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Deepest nesting of blocks, statements, brackets and operators the parser accepts. The parser
// and the interpreter recurse once per level, so this bounds their use of the stack.
constexpr int kMaxNesting = 256;

// One Parser serves one text: program is called once, and the whole parse shares the position,
// line and nesting counters below.
class Parser {
  public:
    explicit Parser(const std::string& text) : s_(text) {}

    // Space and comments are skipped before each end check, so trailing blanks or a final comment
    // add no statement; an empty text gives an empty list.
    std::vector<StmtPtr> program() {
        std::vector<StmtPtr> out;
        skipSpace();
        while (!atEnd()) {
            out.push_back(statement());
            skipSpace();
        }
        return out;
    }

  private:
    // ----- scanning -----
    bool atEnd() const { return pos_ >= s_.size(); }
    // Past the end this yields '\0', which callers treat as "nothing here" (isWordEnd counts it as
    // a word end); only atEnd tells the real end from a NUL byte in the text.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }
    // Does no bounds check, so callers test atEnd or peek first. Every consumed '\n' bumps line_,
    // so any code that rewinds pos_ must restore line_ as well.
    char get() {
        char c = s_[pos_++];
        if (c == '\n')
            ++line_;
        return c;
    }
    [[noreturn]] void fail(const std::string& what) { throw ParseError(line_, what); }

    // Held while parsing one nesting level.
    struct Nest {
        Parser& p;
        // The count is undone before throwing because a destructor does not run when its
        // constructor throws; without it nesting_ would stay one level too high.
        explicit Nest(Parser& parser) : p(parser) {
            if (++p.nesting_ > kMaxNesting) {
                --p.nesting_;
                p.fail("Syntax error: too deeply nested");
            }
        }
        ~Nest() { --p.nesting_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
    };

    void skipSpace() {
        for (;;) {
            while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
                get();
            if (peek() == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n')
                    get();
            } else if (peek() == '/' && peek(1) == '*') {
                get();
                get();
                while (!atEnd() && !(peek() == '*' && peek(1) == '/'))
                    get();
                if (atEnd())
                    fail("Syntax error: unterminated comment");
                get();
                get();
            } else {
                return;
            }
        }
    }
    // Skips blanks, then matches tok exactly. The boundary check means accept("in") fails on "int"
    // and accept("while") fails on "whileX", but symbol tokens need no boundary.
    bool accept(const std::string& tok) {
        skipSpace();
        if (s_.compare(pos_, tok.size(), tok) != 0)
            return false;
        // A word token must not run into further identifier characters.
        if (isIdentChar(tok.back()) && isIdentChar(peek(tok.size())))
            return false;
        for (std::size_t i = 0; i < tok.size(); ++i)
            get();
        return true;
    }
    void expect(const std::string& tok) {
        if (!accept(tok))
            fail("Syntax error: expected \"" + tok + "\"");
    }
    // Reads a name after skipping blanks and fails unless one starts here.
    std::string identifier() {
        skipSpace();
        if (!isIdentStart(peek()))
            fail("Syntax error: expected a name");
        std::string r;
        while (isIdentChar(peek()))
            r += get();
        return r;
    }
    // Looks without consuming and without skipping blanks, so callers skip first; it gives an
    // empty string when no name starts at the position.
    std::string peekIdentifier() const {
        std::size_t p = pos_;
        std::string r;
        if (p < s_.size() && isIdentStart(s_[p]))
            while (p < s_.size() && isIdentChar(s_[p]))
                r += s_[p++];
        return r;
    }
    // The result keeps its '$', for example "$x1"; a '$' not followed by a name start fails.
    std::string variableName() {
        skipSpace();
        if (peek() != '$')
            fail("Syntax error: expected a variable");
        get();
        std::string r = "$";
        if (!isIdentStart(peek()))
            fail("Syntax error: bad variable name");
        while (isIdentChar(peek()))
            r += get();
        return r;
    }
    Value stringLiteral() {
        get(); // opening quote
        std::string r;
        for (;;) {
            if (atEnd())
                fail("Syntax error: unterminated string");
            char c = get();
            if (c == '"')
                break;
            if (c == '\\' && !atEnd()) {
                char e = get();
                switch (e) {
                case 'n':
                    r += '\n';
                    break;
                case 't':
                    r += '\t';
                    break;
                case 'r':
                    r += '\r';
                    break;
                default:
                    r += e;
                    break;
                }
            } else {
                r += c;
            }
        }
        return Value::ofString(r);
    }
    // A number at the current position; false (position unchanged) when there is none.
    bool numberLiteral(Value& out) {
        std::size_t p = pos_;
        if (p < s_.size() && (s_[p] == '-' || s_[p] == '+'))
            ++p;
        std::size_t digitsStart = p;
        bool isFloat = false;
        while (p < s_.size() && isDigit(s_[p]))
            ++p;
        if (p < s_.size() && s_[p] == '.') {
            isFloat = true;
            ++p;
            while (p < s_.size() && isDigit(s_[p]))
                ++p;
        }
        // No digits at all, or a lone "." with no digit on either side, is not a number.
        if (p == digitsStart || (p == digitsStart + 1 && s_[digitsStart] == '.'))
            return false;
        // The exponent is taken only when digits follow, so "1e" reads as int 1 leaving "e", and
        // "1e-3" reads as float 0.001.
        if (p < s_.size() && (s_[p] == 'e' || s_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < s_.size() && (s_[q] == '-' || s_[q] == '+'))
                ++q;
            if (q < s_.size() && isDigit(s_[q])) {
                isFloat = true;
                p = q;
                while (p < s_.size() && isDigit(s_[p]))
                    ++p;
            }
        }
        std::string text = s_.substr(pos_, p - pos_);
        // A whole number too large for an int reads as a float; a float beyond the range of
        // double reads as infinity.
        errno = 0;
        long long whole = isFloat ? 0 : std::strtoll(text.c_str(), nullptr, 10);
        if (!isFloat && errno == 0 && whole >= std::numeric_limits<int>::min() &&
            whole <= std::numeric_limits<int>::max())
            out = Value::ofInt(static_cast<int>(whole));
        else
            out = Value::ofFloat(std::strtod(text.c_str(), nullptr));
        // The position moves only on success, so callers can try a number and fall back to other
        // scanning.
        pos_ = p;
        return true;
    }

    // Nodes take the line the scanner is on when they are made, which is the line the interpreter
    // later receives with them.
    ExprPtr make(Expr::Kind kind) {
        auto e = std::make_shared<Expr>();
        e->kind = kind;
        e->line = line_;
        return e;
    }
    StmtPtr makeStmt(Stmt::Kind kind) {
        auto st = std::make_shared<Stmt>();
        st->kind = kind;
        st->line = line_;
        return st;
    }

    // ----- statements -----
    bool typeWord(VarType& t) {
        std::string w = peekIdentifier();
        if (w == "string")
            t = VarType::String;
        else if (w == "int")
            t = VarType::Int;
        else if (w == "float")
            t = VarType::Float;
        else if (w == "vector")
            t = VarType::Vector;
        else
            return false;
        return true;
    }

    // Each statement holds one nesting level. The order of tests matters: "global" and "proc" come
    // before type words, and a statement led by string, int, float or vector is always a
    // declaration.
    StmtPtr statement() {
        Nest nest(*this);
        skipSpace();
        int startLine = line_;
        if (peek() == ';') {
            get();
            return makeStmt(Stmt::Kind::Empty);
        }
        if (peek() == '{')
            return block();
        std::string w = peekIdentifier();
        VarType t;
        if (w == "global")
            return globalStatement();
        if (w == "proc")
            return procedure(false);
        if (typeWord(t))
            return declaration();
        if (w == "if")
            return ifStatement();
        if (w == "while")
            return whileStatement();
        if (w == "do")
            return doWhileStatement();
        if (w == "for")
            return forStatement();
        if (w == "return")
            return returnStatement();
        if (w == "break" || w == "continue")
            return jumpStatement(w == "break" ? Stmt::Kind::Break : Stmt::Kind::Continue);
        // Any other start, including a '$' variable (w is then empty), goes to
        // expressionStatement.
        return expressionStatement(w, startLine);
    }

    // global proc ... or global TYPE $name ...;
    StmtPtr globalStatement() {
        // Consumes the word "global" itself; the declaration keeps its own type and is then marked
        // global.
        identifier();
        skipSpace();
        if (peekIdentifier() == "proc")
            return procedure(true);
        auto st = declaration();
        st->global = true;
        return st;
    }

    StmtPtr whileStatement() {
        identifier();
        auto st = makeStmt(Stmt::Kind::While);
        expect("(");
        st->expr = expression();
        expect(")");
        // The body is exactly one statement, which is a Block when braces are written.
        st->body.push_back(statement());
        return st;
    }

    StmtPtr doWhileStatement() {
        identifier();
        auto st = makeStmt(Stmt::Kind::DoWhile);
        st->body.push_back(statement());
        // accept checks the word boundary, so "whileX" after the body is not taken for the
        // keyword.
        if (!accept("while"))
            fail("Syntax error: expected \"while\"");
        expect("(");
        st->expr = expression();
        expect(")");
        endStatement();
        return st;
    }

    StmtPtr returnStatement() {
        identifier();
        auto st = makeStmt(Stmt::Kind::Return);
        skipSpace();
        // The value expression stays empty only when a ';' follows "return" directly.
        if (peek() != ';')
            st->expr = expression();
        endStatement();
        return st;
    }

    // break or continue.
    StmtPtr jumpStatement(Stmt::Kind kind) {
        identifier();
        auto st = makeStmt(kind);
        endStatement();
        return st;
    }

    // A statement that starts with the word w: a command in command syntax ("setAttr a.tx 1")
    // unless w is a keyword, a boolean word or a name called as a function; else an expression.
    StmtPtr expressionStatement(const std::string& w, int startLine) {
        auto st = makeStmt(Stmt::Kind::Expr);
        st->line = startLine;
        static const std::set<std::string> kBooleanWords = {"true", "false", "on",
                                                            "off",  "yes",   "no"};
        // Traced: "setAttr a.tx 1" starts with a plain word not followed by '(', so it is a
        // command; "print($x)" is a call expression; "$x = 1" has an empty w and is an expression;
        // "true;" parses as the literal 1.
        if (!w.empty() && !kKeywords.count(w) && !kBooleanWords.count(w) && !followedByParen(w)) {
            st->expr = command(false);
        } else {
            st->expr = expression();
        }
        endStatement();
        return st;
    }

    // True when the name at the position is directly a function-style call: name(...).
    bool followedByParen(const std::string& name) const {
        // Only spaces and tabs are skipped here, so a '(' on the next line does not make a call,
        // and the statement is scanned as a command with a parenthesized argument.
        std::size_t p = pos_ + name.size();
        while (p < s_.size() && (s_[p] == ' ' || s_[p] == '\t'))
            ++p;
        return p < s_.size() && s_[p] == '(';
    }

    // The ';' may be left out before '}' or at the end of the text, so "{ print(1) }" parses.
    void endStatement() {
        skipSpace();
        if (atEnd() || peek() == '}')
            return; // the last statement of a text or block
        expect(";");
    }

    // The text ending before '}' fails, and "{}" gives a Block with an empty body.
    StmtPtr block() {
        auto st = makeStmt(Stmt::Kind::Block);
        expect("{");
        skipSpace();
        while (peek() != '}') {
            if (atEnd())
                fail("Syntax error: missing \"}\"");
            st->body.push_back(statement());
            skipSpace();
        }
        get();
        return st;
    }

    // A type word, then one or more declarators separated by commas: "int $a, $b[] = {1}, $c = 2"
    // yields three, of which only $b is an array and $a has no initializer.
    StmtPtr declaration() {
        auto st = makeStmt(Stmt::Kind::Decl);
        typeWord(st->type);
        identifier();
        do {
            Declarator d;
            d.name = variableName();
            skipSpace();
            if (peek() == '[') {
                get();
                skipSpace();
                // Whatever stands inside the brackets is skipped character by character, number or
                // not.
                while (!atEnd() && peek() != ']')
                    get(); // a fixed size is accepted and ignored
                expect("]");
                d.isArray = true;
            }
            if (accept("="))
                d.init = expression();
            st->decls.push_back(std::move(d));
        } while (accept(","));
        endStatement();
        return st;
    }

    // An optional return type is tried first. "proc string[] names()" sets returnsValue and
    // returnsArray, while in "proc string()" no name follows the type, so the position is rewound
    // and the procedure is named "string".
    StmtPtr procedure(bool global) {
        auto st = makeStmt(Stmt::Kind::Proc);
        st->global = global;
        identifier(); // proc
        skipSpace();
        VarType t;
        std::string w = peekIdentifier();
        if (typeWord(t)) {
            // "proc string name(" has a return type; "proc string(" would be a proc named string.
            std::size_t save = pos_;
            int saveLine = line_;
            identifier();
            skipSpace();
            bool arr = false;
            if (peek() == '[') {
                get();
                expect("]");
                arr = true;
            }
            skipSpace();
            if (isIdentStart(peek())) {
                st->returnsValue = true;
                st->returnType = t;
                st->returnsArray = arr;
            } else {
                pos_ = save;
                line_ = saveLine;
            }
        }
        st->procName = identifier();
        expect("(");
        skipSpace();
        // Each parameter needs a type word, and a trailing "[]" marks it an array; "()" gives no
        // parameters.
        if (peek() != ')') {
            do {
                ProcParam p;
                skipSpace();
                if (!typeWord(p.type))
                    fail("Syntax error: expected a parameter type");
                identifier();
                p.name = variableName();
                skipSpace();
                if (peek() == '[') {
                    get();
                    expect("]");
                    p.isArray = true;
                }
                st->params.push_back(p);
            } while (accept(","));
        }
        expect(")");
        skipSpace();
        // The body must be a brace block and is stored as the single entry of body.
        if (peek() != '{')
            fail("Syntax error: expected the procedure body");
        st->body.push_back(block());
        return st;
    }

    StmtPtr ifStatement() {
        identifier();
        auto st = makeStmt(Stmt::Kind::If);
        expect("(");
        st->expr = expression();
        expect(")");
        // body[0] is the then-branch and body[1], when present, the else-branch. An inner if looks
        // for its own else first, so an else binds to the nearest if.
        st->body.push_back(statement());
        skipSpace();
        if (peekIdentifier() == "else") {
            identifier();
            st->body.push_back(statement());
        }
        return st;
    }

    StmtPtr forStatement() {
        identifier();
        expect("(");
        // for ($x in $array)
        std::size_t save = pos_;
        int saveLine = line_;
        skipSpace();
        if (peek() == '$') {
            std::string var = variableName();
            skipSpace();
            if (peekIdentifier() == "in") {
                identifier();
                auto st = makeStmt(Stmt::Kind::ForIn);
                st->var = var;
                st->expr = expression();
                expect(")");
                st->body.push_back(statement());
                return st;
            }
        }
        pos_ = save;
        line_ = saveLine;
        auto st = makeStmt(Stmt::Kind::For);
        skipSpace();
        // Init and step are comma lists and the condition is optional, so "for (;;)" gives empty
        // lists and an empty condition.
        if (peek() != ';')
            do
                st->init.push_back(expression());
            while (accept(","));
        expect(";");
        skipSpace();
        if (peek() != ';')
            st->expr = expression();
        expect(";");
        skipSpace();
        if (peek() != ')')
            do
                st->step.push_back(expression());
            while (accept(","));
        expect(")");
        st->body.push_back(statement());
        return st;
    }

    // ----- command syntax -----
    // name arg arg ... up to ";" (or the closing backquote when inBackquote).
    ExprPtr command(bool inBackquote) {
        auto e = make(Expr::Kind::Command);
        e->name = identifier();
        for (;;) {
            while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
                get();
            // A comment between arguments is handed to skipSpace, then scanning restarts.
            if (peek() == '/' && (peek(1) == '/' || peek(1) == '*')) {
                skipSpace();
                continue;
            }
            char c = peek();
            if (atEnd() || c == ';' || c == '}' || (inBackquote && c == '`'))
                break;
            if (c == ')')
                fail("Syntax error: unexpected \")\"");
            CommandArg a;
            // "-type" becomes a flag named "type" with no value of its own; its value, if any, is
            // the next argument. "-1" is not a flag, since a digit cannot start a name, and is
            // read as a number.
            if (c == '-' && isIdentStart(peek(1))) {
                get();
                a.isFlag = true;
                while (isIdentChar(peek()))
                    a.flag += get();
            } else if (c == '"') {
                auto lit = make(Expr::Kind::Literal);
                lit->literal = stringLiteral();
                a.value = lit;
            } else if (c == '$') {
                // postfix lets "$a[0]" be one argument, but the '[' must touch the name: "$a [0]"
                // gives the variable and then the word "[0]".
                a.value = postfix(primary());
            } else if (c == '(') {
                get();
                a.value = expression();
                expect(")");
            } else if (c == '`') {
                a.value = backquote();
            } else if (c == '{') {
                a.value = arrayLiteral();
            } else {
                Value num;
                std::size_t save = pos_;
                // A number counts only when a word end follows it: "1" and "-5" are numbers, while
                // "1.5x" is rescanned from its start and kept as the text "1.5x";
                // "cam1Shape.postScale" starts with a letter and is a word at once.
                if (numberLiteral(num) && isWordEnd(peek())) {
                    auto lit = make(Expr::Kind::Literal);
                    lit->literal = num;
                    a.value = lit;
                } else {
                    pos_ = save;
                    std::string word;
                    while (!atEnd() && !isWordEnd(peek()))
                        word += get();
                    if (word.empty()) // a character no argument can start with, such as NUL
                        fail("Syntax error: unexpected character (code " +
                             std::to_string(static_cast<unsigned char>(peek())) + ")");
                    auto lit = make(Expr::Kind::Literal);
                    lit->literal = Value::ofString(word);
                    a.value = lit;
                }
            }
            e->args.push_back(std::move(a));
        }
        return e;
    }
    // '-', '.', '$' and '[' do not end a word, so "a-b" and "a.tx" are single words.
    static bool isWordEnd(char c) {
        return c == '\0' || std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == '`' ||
               c == '"' || c == '(' || c == ')' || c == '{' || c == '}';
    }

    // Called with the position on the opening backquote; the inner command stops at the closing
    // one because inBackquote is set.
    ExprPtr backquote() {
        get(); // `
        skipSpace();
        ExprPtr e = command(true);
        skipSpace();
        if (peek() != '`')
            fail("Syntax error: missing closing backquote");
        get();
        return e;
    }

    // ----- expressions -----
    ExprPtr expression() { return assignment(); }

    // Recursing on the right makes assignment right-associative: "$a = $b = 1" gives Assign($a,
    // Assign($b, 1)). The compound operators are tried before '=', and '=' followed by '=' is left
    // for the equality level.
    ExprPtr assignment() {
        Nest nest(*this);
        ExprPtr left = ternary();
        skipSpace();
        static const char* ops[] = {"+=", "-=", "*=", "/="};
        for (const char* op : ops) {
            if (s_.compare(pos_, 2, op) == 0) {
                // Checked before the operator is consumed, so only a variable or an indexed
                // variable can be assigned.
                requireTarget(left);
                pos_ += 2;
                auto e = make(Expr::Kind::Assign);
                e->op = op;
                e->children = {left, assignment()};
                return e;
            }
        }
        if (peek() == '=' && peek(1) != '=') {
            requireTarget(left);
            get();
            auto e = make(Expr::Kind::Assign);
            e->op = "=";
            e->children = {left, assignment()};
            return e;
        }
        return left;
    }
    void requireTarget(const ExprPtr& e) {
        if (e->kind != Expr::Kind::Var && e->kind != Expr::Kind::Index)
            fail("Syntax error: only a variable can be assigned");
    }

    // Both branches are full expressions, so "a ? b : c ? d : e" nests to the right and a branch
    // may hold an assignment.
    ExprPtr ternary() {
        ExprPtr cond = binary(0);
        skipSpace();
        if (peek() == '?') {
            get();
            auto e = make(Expr::Kind::Ternary);
            ExprPtr a = expression();
            expect(":");
            ExprPtr b = expression();
            e->children = {cond, a, b};
            return e;
        }
        return cond;
    }

    // Binary operators by precedence level, lowest first.
    ExprPtr binary(int level) {
        static const std::vector<std::vector<std::string>> levels = {
            {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
        // Past the tightest level the operand is a unary expression.
        if (level == static_cast<int>(levels.size()))
            return unary();
        ExprPtr left = binary(level + 1);
        ExprPtr chain;
        for (;;) {
            skipSpace();
            std::string found;
            for (const auto& op : levels[level]) {
                if (s_.compare(pos_, op.size(), op) != 0)
                    continue;
                char next = peek(op.size());
                // "<" must not take "<=", "+" must not take "++" or "+=", and so on.
                if (op.size() == 1 && (next == '=' || (next == op[0] && (op == "+" || op == "-"))))
                    continue;
                found = op;
                break;
            }
            if (found.empty())
                return chain ? chain : left;
            if (!chain) {
                chain = make(Expr::Kind::Binary);
                chain->children.push_back(left);
            }
            pos_ += found.size();
            chain->ops.push_back(found);
            chain->children.push_back(binary(level + 1));
        }
    }

    // Holds a nesting level so that long chains such as "!!!!x" are bounded too.
    ExprPtr unary() {
        Nest nest(*this);
        skipSpace();
        if (peek() == '!') {
            get();
            auto e = make(Expr::Kind::Unary);
            e->op = "!";
            e->children = {unary()};
            return e;
        }
        // The operand goes through postfix, so "++$a[0]" increments the element; the target check
        // runs after parsing it.
        if ((peek() == '+' && peek(1) == '+') || (peek() == '-' && peek(1) == '-')) {
            std::string op(2, get());
            get();
            auto e = make(Expr::Kind::IncDec);
            e->op = op;
            e->prefix = true;
            e->children = {postfix(primary())};
            requireTarget(e->children[0]);
            return e;
        }
        // A '-' before a digit or '.' is left to primary, where numberLiteral reads the sign: "-5"
        // is the literal -5, while "-$x" and "- 5" are unary minus. Between operands, "1 -2" still
        // subtracts, since the binary level finds the '-' first.
        if (peek() == '-' && !isDigit(peek(1)) && peek(1) != '.') {
            get();
            auto e = make(Expr::Kind::Unary);
            e->op = "-";
            e->children = {unary()};
            return e;
        }
        return postfix(primary());
    }

    // No blanks are skipped here. Indexing applies only directly to a Var, so a second "[...]"
    // after an index is not taken, and a postfix ++ or -- ends the loop at once.
    ExprPtr postfix(ExprPtr e) {
        for (;;) {
            if (peek() == '[' && (e->kind == Expr::Kind::Var)) {
                get();
                auto idx = make(Expr::Kind::Index);
                idx->children = {e, expression()};
                expect("]");
                e = idx;
                continue;
            }
            if ((peek() == '+' && peek(1) == '+') || (peek() == '-' && peek(1) == '-')) {
                if (e->kind != Expr::Kind::Var && e->kind != Expr::Kind::Index)
                    return e;
                std::string op(2, get());
                get();
                auto inc = make(Expr::Kind::IncDec);
                inc->op = op;
                inc->children = {e};
                return inc;
            }
            return e;
        }
    }

    // "{}" is an empty array; elements are full expressions, so braces may nest.
    ExprPtr arrayLiteral() {
        auto e = make(Expr::Kind::ArrayLit);
        expect("{");
        skipSpace();
        if (peek() != '}')
            do
                e->children.push_back(expression());
            while (accept(","));
        expect("}");
        return e;
    }

    // The first character picks the form. A name must be a call, with blanks allowed before '(',
    // or one of the boolean words, which become int 1 for true, on and yes and int 0 for false,
    // off and no; any other bare name fails.
    ExprPtr primary() {
        skipSpace();
        char c = peek();
        if (c == '(') {
            get();
            ExprPtr e = expression();
            expect(")");
            return e;
        }
        if (c == '"') {
            auto e = make(Expr::Kind::Literal);
            e->literal = stringLiteral();
            return e;
        }
        if (c == '`')
            return backquote();
        if (c == '{')
            return arrayLiteral();
        if (c == '$') {
            auto e = make(Expr::Kind::Var);
            e->name = variableName();
            return e;
        }
        Value num;
        if ((isDigit(c) || c == '.' || c == '-') && numberLiteral(num)) {
            auto e = make(Expr::Kind::Literal);
            e->literal = num;
            return e;
        }
        if (isIdentStart(c)) {
            std::string name = identifier();
            static const std::set<std::string> truths = {"true", "on", "yes"};
            static const std::set<std::string> falses = {"false", "off", "no"};
            skipSpace();
            if (peek() != '(') {
                if (truths.count(name) || falses.count(name)) {
                    auto e = make(Expr::Kind::Literal);
                    e->literal = Value::ofInt(truths.count(name) ? 1 : 0);
                    return e;
                }
                fail("Syntax error: \"" + name + "\" is not a value here");
            }
            get();
            auto e = make(Expr::Kind::Call);
            e->name = name;
            skipSpace();
            if (peek() != ')')
                do
                    e->children.push_back(expression());
                while (accept(","));
            expect(")");
            return e;
        }
        // The end of text, an unprintable byte by its code, or the offending character get
        // separate messages.
        if (atEnd())
            fail("Syntax error: unexpected end of text");
        if (!std::isprint(static_cast<unsigned char>(c)))
            fail("Syntax error: unexpected character (code " +
                 std::to_string(static_cast<unsigned char>(c)) + ")");
        fail(std::string("Syntax error near \"") + c + "\"");
    }

    // Only a reference: the text must outlive the Parser, which parse ensures by using the Parser
    // within one expression.
    const std::string& s_;
    std::size_t pos_ = 0;
    // Starts at 1 and counts each '\n' consumed through get.
    int line_ = 1;
    // Current depth of open Nest guards, checked against kMaxNesting.
    int nesting_ = 0;
};

} // namespace

// Throws ParseError at the first error, so no partial list is ever returned.
std::vector<StmtPtr> parse(const std::string& text) {
    return Parser(text).program();
}

} // namespace hostsim::lang
