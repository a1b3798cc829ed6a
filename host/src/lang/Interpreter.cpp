// Evaluation of the host language.
#include "Interpreter.h"
#include "Parser.h"

#include <cmath>
#include <cstdint>
#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace hostsim {

using namespace lang;

namespace {
// Procedure calls may nest at most this deep: callProc compares depth_ with it before pushing a
// frame, so the 201st nested call ends the script.
constexpr int kMaxDepth = 200;
// Longest text "+" makes; longer ones end the script instead of exhausting memory.
constexpr std::size_t kMaxTextLength = std::size_t(16) << 20;
// Stack kept free below a running statement, for the error path and the commands it calls.
constexpr std::size_t kStackReserve = std::size_t(256) << 10;
// Stack a text needs to be parsed (the parser limits its own nesting) besides the reserve.
constexpr std::size_t kParseStack = std::size_t(1) << 20;

// The lowest address of this thread's stack, or 0 when it can't be told.
std::uintptr_t stackBottom() {
    // Worked out once per thread and then reused. It stays 0 when the stack can't be queried, or
    // when the stack is no larger than four reserves (1 MiB), and a 0 turns checkStack's test off.
    thread_local const std::uintptr_t bottom = [] {
        std::uintptr_t r = 0;
#if defined(_WIN32)
        // The region the system reserved for this thread's stack starts at its lowest address.
        MEMORY_BASIC_INFORMATION region{};
        // The queried address is a local variable, so the region found lies in this thread's
        // stack.
        if (VirtualQuery(&region, &region, sizeof region) == 0)
            return r;
        auto low = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
        auto high = reinterpret_cast<std::uintptr_t>(&region);
        // The distance from this frame down to the base stands in for the stack size: 1 MiB or
        // less leaves the bottom unknown.
        if (high - low > 4 * kStackReserve)
            r = low;
        return r;
#else
        pthread_attr_t attr;
        // pthread_getattr_np is the GNU call that fills in the running thread's attributes.
        // pthread_attr_getstack then gives the lowest address and the size.
        if (pthread_getattr_np(pthread_self(), &attr) != 0)
            return r;
        void* addr = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && size > 4 * kStackReserve)
            r = reinterpret_cast<std::uintptr_t>(addr);
        // The attributes are destroyed only after the call that filled them succeeded, because the
        // early return above skips this.
        pthread_attr_destroy(&attr);
        return r;
#endif
    }();
    return bottom;
}

// Whole-number arithmetic wraps around as 32-bit ints do; C++20 defines the narrowing.
int wrapped(long long v) {
    // Example: 2147483647 + 1 is computed as 2147483648 in long long and comes back as
    // -2147483648.
    return static_cast<int>(v);
}

// Only a scalar text counts as a string. A string array does not, so "+" with a string array takes
// the numeric path.
bool isStringLike(const Value& v) {
    return v.type() == Value::Type::String;
}

// Whether evaluating e may change the variable called name: a call of anything but size or a
// command may change any variable, an assignment or ++/-- changes its target.
bool mayChange(const ExprPtr& e, const std::string& name) {
    // A missing child, such as an absent operand, changes nothing.
    if (!e)
        return false;
    switch (e->kind) {
    case Expr::Kind::Command:
        return true;
    case Expr::Kind::Call:
        if (e->name != "size")
            return true;
        break;
    case Expr::Kind::Assign:
    case Expr::Kind::IncDec: {
        // A plain-variable target changes only that name. An indexed target changes the array
        // named by its base. Any other kind of target is taken to change everything.
        const ExprPtr& target = e->children[0];
        if (target->kind == Expr::Kind::Var
                ? target->name == name
                : target->kind != Expr::Kind::Index || target->children[0]->name == name)
            return true;
        break;
    }
    default:
        break;
    }
    // The search goes on into operands and call arguments. Command arguments are not looked at,
    // because a command already returned true.
    for (const auto& c : e->children)
        if (mayChange(c, name))
            return true;
    return false;
}
} // namespace

// Only references are kept, so the registry and the output must outlive the interpreter.
Interpreter::Interpreter(CommandRegistry& commands, Output& output)
    : commands_(commands), output_(output) {}

// The language's own functions, one table for the function form "f(a, b)", the command form
// "f a b" and exists. They take their argument expressions unevaluated: catch must see the
// error of its argument, clear and tokenize write to the variable they are given.
const Interpreter::LanguageFunction Interpreter::kFunctions[] = {
    {"catch", &Interpreter::catchFunction}, {"catchQuiet", &Interpreter::catchFunction},
    {"clear", &Interpreter::clearFunction}, {"print", &Interpreter::printFunction},
    {"size", &Interpreter::sizeFunction},   {"tokenize", &Interpreter::tokenizeFunction},
};

// This is a linear search of the six-entry table. catch and catchQuiet resolve to the same member
// function.
const Interpreter::LanguageFunction* Interpreter::findFunction(const std::string& name) {
    for (const auto& f : kFunctions)
        if (name == f.name)
            return &f;
    return nullptr;
}

// This is true only for the names in kFunctions, and those names are never looked up among
// procedures or commands.
bool Interpreter::isLanguageFunction(const std::string& name) {
    return findFunction(name) != nullptr;
}
Interpreter::~Interpreter() = default;

// Globals, procedures, call frames and depth are dropped. The step count, the run depth and the
// source name are left as they are.
void Interpreter::reset() {
    globals_.clear();
    procs_.clear();
    frames_.clear();
    depth_ = 0;
}

// Deep recursion (procedures, eval, nested expressions) ends the script with an error before
// the thread's stack runs out.
void Interpreter::checkStack(int line, std::size_t extra) {
    // The stack is taken to grow downward. The statement fails once fewer than kStackReserve plus
    // extra bytes remain above the bottom. With a bottom of B, the frame address must stay at or
    // above B + 262144 + extra.
    std::uintptr_t bottom = stackBottom();
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    if (bottom != 0 && here < bottom + kStackReserve + extra)
        error(line, "The script nests too deep: out of stack space.");
}

void Interpreter::error(int line, const std::string& text) {
    // Messages read "line N: text", or "file: NAME line N: text" inside a named source. The thrown
    // error is marked shown, so run does not write it a second time.
    std::string where = source_.empty()
                            ? "line " + std::to_string(line) + ": "
                            : "file: " + source_ + " line " + std::to_string(line) + ": ";
    output_.write(OutputKind::Error, where + text);
    throw ScriptError(text, true);
}

MStatus Interpreter::run(const std::string& text, Value* result, const std::string& sourceName,
                         const std::function<void()>& afterEach) {
    // The guard puts back the source name, trims frames_ to the caller's count and restores depth_
    // on every exit, including a parse failure or a throw. This lets a run started from inside
    // another run leave the outer one intact.
    std::string savedSource = source_;
    source_ = sourceName;
    struct Restore {
        Interpreter& self;
        std::string saved;
        std::size_t frames;
        int depth;
        ~Restore() {
            self.source_ = saved;
            self.frames_.resize(frames);
            self.depth_ = depth;
            --self.runDepth_;
        }
    } restore{*this, savedSource, frames_.size(), depth_};
    // The step count starts over only for the outermost run, so nested runs draw on one shared
    // budget under stepLimit_.
    if (runDepth_++ == 0)
        steps_ = 0;

    // The parsed text lives while it runs; a procedure it defines keeps its own statement.
    std::vector<StmtPtr> program;
    try {
        // Parsing needs kParseStack on top of the reserve, which is 1.25 MiB free. Too little
        // stack fails here as a ScriptError that has already been written.
        checkStack(1, kParseStack);
        program = parse(text);
    } catch (const ParseError& e) {
        std::string where = sourceName.empty()
                                ? "line " + std::to_string(e.line) + ": "
                                : "file: " + sourceName + " line " + std::to_string(e.line) + ": ";
        output_.write(OutputKind::Error, where + e.what());
        // No frame has been pushed yet, so the guard has nothing to trim.
        return MS::kFailure;
    } catch (const ScriptError&) {
        return MS::kFailure; // shown already
    }

    // The top frame starts with no scopes. declare therefore puts top-level variables into
    // globals_, and lookup falls back to globals_ because topLevel is set.
    Frame top;
    top.topLevel = true;
    frames_.push_back(top);
    Value last;
    try {
        for (const auto& st : program) {
            // The result is the value of the last top-level statement run. A top-level return
            // stops the script, and afterEach is not called for it. Break and continue at top
            // level just move on to the next statement.
            last = Value();
            Flow f = exec(st, last);
            if (f == Flow::Return)
                break;
            if (afterEach)
                afterEach();
        }
    } catch (const ScriptError& e) {
        // Errors from error() are already written. Only unwritten script errors and other
        // std::exceptions are reported here.
        if (!e.shown)
            output_.write(OutputKind::Error, e.what());
        return MS::kFailure;
    } catch (const std::exception& e) {
        output_.write(OutputKind::Error, std::string("Internal error: ") + e.what());
        return MS::kFailure;
    }
    // The result is written only on success, and it is left untouched on failure.
    if (result)
        *result = last;
    return MS::kSuccess;
}

// The current frame's scopes are searched innermost first. A procedure's frame stops there, so it
// reaches a global only if it has bound one with a global declaration. A top-level frame, or no
// frame at all, falls through to globals_.
Interpreter::VarPtr Interpreter::lookup(const std::string& name) {
    if (!frames_.empty()) {
        auto& scopes = frames_.back().scopes;
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
            auto found = it->find(name);
            if (found != it->end())
                return found->second;
        }
        if (!frames_.back().topLevel)
            return nullptr; // a procedure sees only what it declares
    }
    auto g = globals_.find(name);
    return g == globals_.end() ? nullptr : g->second;
}

// Reading an undeclared name always ends the script, whereas assign declares such a name instead.
Interpreter::VarPtr Interpreter::variableOf(const ExprPtr& e) {
    VarPtr var = lookup(e->name);
    if (!var)
        error(e->line, "\"" + e->name + "\" is an undeclared variable.");
    return var;
}

// "$s += text" on a string variable: the text is appended to the variable's own, which
// gives what "$s = $s + text" gives without copying the text the variable holds.
bool Interpreter::appendInPlace(const ExprPtr& target, const Value& tail, int line) {
    // The method returns false for an indexed target, an array, or a non-string variable. The
    // caller then takes the general "+" path.
    if (target->kind != Expr::Kind::Var)
        return false;
    VarPtr var = variableOf(target);
    if (var->isArray || var->type != VarType::String || var->value.type() != Value::Type::String)
        return false;
    std::string text = tail.asString();
    // The limit is the same 16 MiB that binaryOp enforces for "+".
    if (var->value.text().size() + text.size() > kMaxTextLength)
        error(line,
              "The text would be longer than " + std::to_string(kMaxTextLength) + " characters.");
    var->value.appendText(text);
    return true;
}

Interpreter::VarPtr Interpreter::declare(const std::string& name, VarType type, bool isArray,
                                         bool global) {
    // The default value is an empty Value converted to the declared type.
    auto var = std::make_shared<Var>(Var{type, isArray, Value()});
    var->value = convert(Value(), type, isArray);
    // A global declaration reuses an existing global of that name, keeping its type and value, so
    // repeated declarations share one variable. It is also bound into the innermost scope, which
    // is how a procedure body reaches it.
    if (global) {
        auto g = globals_.find(name);
        if (g != globals_.end())
            var = g->second;
        else
            globals_[name] = var;
        if (!frames_.empty() && !frames_.back().scopes.empty())
            frames_.back().scopes.back()[name] = var;
        return var;
    }
    // A declaration outside any block replaces a same-named global with a fresh variable. Inside a
    // block it lives only as long as that block's scope.
    if (frames_.empty() || frames_.back().scopes.empty()) {
        // Top level: the script editor keeps such variables between statements.
        globals_[name] = var;
    } else {
        frames_.back().scopes.back()[name] = var;
    }
    return var;
}

// Vector is handled exactly as Float, a single float or a float array. The final return is reached
// only for a type value outside the enum.
Value Interpreter::convert(const Value& v, VarType type, bool isArray) {
    if (isArray) {
        switch (type) {
        case VarType::Int:
            return Value::ofIntArray(v.asIntArray());
        case VarType::Float:
        case VarType::Vector:
            return Value::ofFloatArray(v.asFloatArray());
        case VarType::String:
            return Value::ofStringArray(v.asStringArray());
        }
    }
    switch (type) {
    case VarType::Int:
        return Value::ofInt(v.asInt());
    case VarType::Float:
    case VarType::Vector:
        return Value::ofFloat(v.asFloat());
    case VarType::String:
        return Value::ofString(v.asString());
    }
    return v;
}

Interpreter::Flow Interpreter::execBlock(const std::vector<StmtPtr>& body, Value& last) {
    // The scope is popped by the guard even when a statement throws. The guard checks first that
    // its frame is still present and still holds a scope.
    frames_.back().scopes.emplace_back();
    struct Pop {
        Interpreter& self;
        std::size_t frame;
        ~Pop() {
            if (self.frames_.size() > frame && !self.frames_[frame].scopes.empty())
                self.frames_[frame].scopes.pop_back();
        }
    } pop{*this, frames_.size() - 1};
    for (const auto& st : body) {
        Flow f = exec(st, last);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

// The initializer is evaluated before the name is declared. In "int $x = $x + 1" the right side
// therefore reads the $x that existed before, and fails if there was none. Without an initializer,
// an existing global keeps its value.
void Interpreter::execDecl(const Stmt& st) {
    for (const auto& d : st.decls) {
        Value init;
        bool hasInit = static_cast<bool>(d.init);
        if (hasInit)
            init = eval(d.init);
        VarPtr var = declare(d.name, st.type, d.isArray, st.global);
        if (hasInit)
            var->value = convert(init, st.type, d.isArray);
    }
}

// Continue is treated like Normal, so the next test follows. Break leaves only this loop, and
// Return is passed up to the enclosing procedure.
Interpreter::Flow Interpreter::execWhile(const Stmt& st, Value& last) {
    while (eval(st.expr).truthy()) {
        Flow f = exec(st.body[0], last);
        if (f == Flow::Break)
            break;
        if (f == Flow::Return)
            return f;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execDoWhile(const Stmt& st, Value& last) {
    do {
        Flow f = exec(st.body[0], last);
        if (f == Flow::Break)
            break;
        if (f == Flow::Return)
            return f;
    } while (eval(st.expr).truthy());
    return Flow::Normal;
}

// Init expressions run once. A missing condition loops until break or return. Continue still runs
// the step expressions, because only Break and Return skip them.
Interpreter::Flow Interpreter::execFor(const Stmt& st, Value& last) {
    for (const auto& e : st.init)
        eval(e);
    while (!st.expr || eval(st.expr).truthy()) {
        Flow f = exec(st.body[0], last);
        if (f == Flow::Break)
            break;
        if (f == Flow::Return)
            return f;
        for (const auto& e : st.step)
            eval(e);
    }
    return Flow::Normal;
}

// for ($v in $array): the loop variable, declared of the array's element type when new, takes
// each element of the array as it was when the loop began.
Interpreter::Flow Interpreter::execForIn(const Stmt& st, Value& last) {
    // The array is evaluated once and its items are copied out before the first pass. Changes the
    // body makes to the array do not alter the iteration.
    Value arr = eval(st.expr);
    // An existing loop variable keeps its type, and each item is converted to it. A new one is
    // declared as Int for an int array, Float for a float array, and String otherwise.
    VarPtr var = lookup(st.var);
    if (!var) {
        VarType t = arr.type() == Value::Type::IntArray     ? VarType::Int
                    : arr.type() == Value::Type::FloatArray ? VarType::Float
                                                            : VarType::String;
        var = declare(st.var, t, false, false);
    }
    std::vector<Value> items;
    if (arr.type() == Value::Type::IntArray)
        for (int v : arr.ints())
            items.push_back(Value::ofInt(v));
    else if (arr.type() == Value::Type::FloatArray)
        for (double v : arr.floats())
            items.push_back(Value::ofFloat(v));
    else
        for (const auto& v : arr.asStringArray())
            items.push_back(Value::ofString(v));
    for (const auto& item : items) {
        var->value = convert(item, var->type, false);
        Flow f = exec(st.body[0], last);
        if (f == Flow::Break)
            break;
        if (f == Flow::Return)
            return f;
    }
    return Flow::Normal;
}

// Each statement checks the stack and counts one step, including statements inside loops and
// procedures. A stepLimit_ of 0 means there is no limit.
Interpreter::Flow Interpreter::exec(const StmtPtr& st, Value& last) {
    checkStack(st->line);
    if (stepLimit_ != 0 && ++steps_ > stepLimit_)
        error(st->line,
              "The script was stopped after " + std::to_string(stepLimit_) + " statements.");
    switch (st->kind) {
    case Stmt::Kind::Empty:
        return Flow::Normal;
    case Stmt::Kind::Expr:
        // The value of the statement before is let go first: a text it shares with a variable
        // would otherwise be copied by an append to that variable.
        last = Value();
        last = eval(st->expr);
        return Flow::Normal;
    case Stmt::Kind::Block:
        return execBlock(st->body, last);
    case Stmt::Kind::Decl:
        execDecl(*st);
        return Flow::Normal;
    // body[0] is the then branch, and body[1] exists only when there is an else.
    case Stmt::Kind::If:
        if (eval(st->expr).truthy())
            return exec(st->body[0], last);
        if (st->body.size() > 1)
            return exec(st->body[1], last);
        return Flow::Normal;
    case Stmt::Kind::While:
        return execWhile(*st, last);
    case Stmt::Kind::DoWhile:
        return execDoWhile(*st, last);
    case Stmt::Kind::For:
        return execFor(*st, last);
    case Stmt::Kind::ForIn:
        return execForIn(*st, last);
    case Stmt::Kind::Return:
        // The value travels in a member rather than through Flow. callProc reads it after its body
        // unwinds.
        returnValue_ = st->expr ? eval(st->expr) : Value();
        return Flow::Return;
    case Stmt::Kind::Break:
        return Flow::Break;
    case Stmt::Kind::Continue:
        return Flow::Continue;
    // A procedure exists from the moment this statement runs and not earlier. A call before that
    // point falls through to runCommand. Redefining a procedure replaces its entry, and the shared
    // pointer keeps the statement alive after the parsed program is freed.
    case Stmt::Kind::Proc:
        procs_[st->procName] = Proc{st};
        return Flow::Normal;
    }
    return Flow::Normal;
}

void Interpreter::assign(const ExprPtr& target, const Value& v, int line) {
    // An unknown name is declared in the current scope, or in globals_ at top level. Its type is
    // Int for an Int or IntArray value, Float for a Float or FloatArray value, and String
    // otherwise, and it is an array when the value is one. A known variable keeps its type, and
    // the value is converted to that type.
    if (target->kind == Expr::Kind::Var) {
        VarPtr var = lookup(target->name);
        if (!var) {
            VarType t = v.type() == Value::Type::Int || v.type() == Value::Type::IntArray
                            ? VarType::Int
                        : v.type() == Value::Type::Float || v.type() == Value::Type::FloatArray
                            ? VarType::Float
                            : VarType::String;
            var = declare(target->name, t, v.isArray(), false);
        }
        var->value = convert(v, var->type, var->isArray);
        return;
    }
    // $a[i] = v
    const ExprPtr& base = target->children[0];
    VarPtr var = lookup(base->name);
    if (!var) {
        VarType t = v.type() == Value::Type::Int     ? VarType::Int
                    : v.type() == Value::Type::Float ? VarType::Float
                                                     : VarType::String;
        var = declare(base->name, t, true, false);
    }
    if (!var->isArray)
        error(line, "\"" + base->name + "\" is not an array.");
    int index = eval(target->children[1]).asInt();
    // Valid indexes run from 0 to 10,000,000. Writing past the end grows the array, and the gap is
    // filled with 0, 0.0 or empty text. Example: $a[3] = 7 on an empty int array gives {0, 0, 0,
    // 7}.
    if (index < 0 || index > 10000000)
        error(line, "Array index out of bounds.");
    Value& arr = var->value;
    std::size_t i = static_cast<std::size_t>(index);
    switch (var->type) {
    case VarType::Int:
        if (arr.ints().size() <= i)
            arr.ints().resize(i + 1);
        arr.ints()[i] = v.asInt();
        break;
    case VarType::Float:
    case VarType::Vector:
        if (arr.floats().size() <= i)
            arr.floats().resize(i + 1);
        arr.floats()[i] = v.asFloat();
        break;
    case VarType::String:
        if (arr.strings().size() <= i)
            arr.strings().resize(i + 1);
        arr.strings()[i] = v.asString();
        break;
    }
}

Value Interpreter::binaryOp(const std::string& op, const Value& a, const Value& b, int line) {
    bool anyString = isStringLike(a) || isStringLike(b);
    bool bothString = isStringLike(a) && isStringLike(b);
    bool anyFloat = a.type() == Value::Type::Float || b.type() == Value::Type::Float;
    // "+" joins texts when either side is a scalar string, within the 16 MiB limit. Otherwise it
    // adds as float when either side is a float, and as a wrapped int otherwise.
    if (op == "+") {
        if (anyString) {
            std::string x = a.asString(), y = b.asString();
            if (x.size() + y.size() > kMaxTextLength)
                error(line, "The text would be longer than " + std::to_string(kMaxTextLength) +
                                " characters.");
            return Value::ofString(x + y);
        }
        if (anyFloat)
            return Value::ofFloat(a.asFloat() + b.asFloat());
        return Value::ofInt(wrapped(static_cast<long long>(a.asInt()) + b.asInt()));
    }
    // With any string operand, "-" and "*" work on the float values and never join or repeat text.
    if (op == "-" || op == "*") {
        if (anyFloat || anyString) {
            double r = op == "-" ? a.asFloat() - b.asFloat() : a.asFloat() * b.asFloat();
            return Value::ofFloat(r);
        }
        long long x = a.asInt(), y = b.asInt();
        return Value::ofInt(wrapped(op == "-" ? x - y : x * y));
    }
    if (op == "/" || op == "%") {
        // Float division and fmod by zero raise no error and give the IEEE result. Integer
        // division truncates toward zero: 7 / 2 is 3 and -7 % 3 is -1.
        if (anyFloat || anyString) {
            if (op == "%")
                return Value::ofFloat(std::fmod(a.asFloat(), b.asFloat()));
            return Value::ofFloat(a.asFloat() / b.asFloat());
        }
        long long x = a.asInt(), y = b.asInt();
        if (y == 0)
            error(line, "Division by zero.");
        // In 64 bits the smallest int divided by -1 has its true value, which then wraps.
        return Value::ofInt(wrapped(op == "/" ? x / y : x % y));
    }
    if (op == "==" || op == "!=") {
        // Text equality is used when both sides are strings, or when one is a string and neither
        // side is a number. Otherwise both sides are compared as floats, so a string against a
        // number compares its float value.
        bool eq = bothString || (anyString && !a.isNumber() && !b.isNumber())
                      ? a.asString() == b.asString()
                      : a.asFloat() == b.asFloat();
        return Value::ofInt(op == "==" ? eq : !eq);
    }
    if (op == "<" || op == ">" || op == "<=" || op == ">=") {
        int cmp;
        // Only two strings compare as text, byte by byte through std::string::compare. Every other
        // pair is compared as floats.
        if (bothString) {
            cmp = a.asString().compare(b.asString());
        } else {
            double x = a.asFloat(), y = b.asFloat();
            cmp = x < y ? -1 : (x > y ? 1 : 0);
        }
        bool r = op == "<" ? cmp < 0 : op == ">" ? cmp > 0 : op == "<=" ? cmp <= 0 : cmp >= 0;
        return Value::ofInt(r);
    }
    // error throws, so the function never falls off its end.
    error(line, "Unknown operator " + op);
}

Value Interpreter::evalChain(const ExprPtr& e) {
    // Operators apply strictly left to right. Example: 10 - 3 + 2 gives 7 and then 9. && and ||
    // evaluate the right operand only when the left does not decide the result, and they give an
    // int 0 or 1.
    Value v = eval(e->children[0]);
    for (std::size_t i = 1; i < e->children.size(); ++i) {
        const std::string& op = e->ops[i - 1];
        if (op == "&&")
            v = Value::ofInt(v.truthy() && eval(e->children[i]).truthy());
        else if (op == "||")
            v = Value::ofInt(v.truthy() || eval(e->children[i]).truthy());
        else
            v = binaryOp(op, v, eval(e->children[i]), e->line);
    }
    return v;
}

// $a[i]: a variable's array is read in place unless the index may change it; otherwise the
// array is taken as it was before the index was evaluated. Reading past the end gives the empty
// value, as the host language does.
Value Interpreter::evalIndex(const Expr& e) {
    // Reading in place avoids copying the whole array for each element. The copy is taken when the
    // index might change the array, as with a call other than size, so the element comes from the
    // array as it was before the index ran.
    const ExprPtr& base = e.children[0];
    VarPtr var;
    Value copy;
    if (base->kind == Expr::Kind::Var && !mayChange(e.children[1], base->name))
        var = variableOf(base);
    else
        copy = eval(base);
    const Value& arr = var ? var->value : copy;
    int i = eval(e.children[1]).asInt();
    if (!arr.isArray())
        error(e.line, "\"" + e.children[0]->name + "\" is not an array.");
    // Example: with $a = {1, 2}, $a[5] and $a[-1] both give 0.
    if (i < 0 || static_cast<std::size_t>(i) >= arr.size()) {
        if (arr.type() == Value::Type::StringArray)
            return Value::ofString("");
        if (arr.type() == Value::Type::IntArray)
            return Value::ofInt(0);
        return Value::ofFloat(0);
    }
    if (arr.type() == Value::Type::IntArray)
        return Value::ofInt(arr.ints()[i]);
    if (arr.type() == Value::Type::FloatArray)
        return Value::ofFloat(arr.floats()[i]);
    return Value::ofString(arr.strings()[i]);
}

// {a, b, ...}: a string array when any item is a string (or there is none), else a float array
// when any is a float, else an int array.
Value Interpreter::evalArray(const Expr& e) {
    // Items are evaluated left to right. {1, 2.5} becomes the float array {1.0, 2.5}, {1, "x"}
    // becomes a string array, and {} becomes an empty string array.
    std::vector<Value> items;
    bool anyString = false, anyFloat = false;
    for (const auto& c : e.children) {
        items.push_back(eval(c));
        anyString |= items.back().type() == Value::Type::String;
        anyFloat |= items.back().type() == Value::Type::Float;
    }
    if (anyString || items.empty()) {
        std::vector<std::string> s;
        for (auto& v : items)
            s.push_back(v.asString());
        return Value::ofStringArray(s);
    }
    if (anyFloat) {
        std::vector<double> f;
        for (auto& v : items)
            f.push_back(v.asFloat());
        return Value::ofFloatArray(f);
    }
    std::vector<int> n;
    for (auto& v : items)
        n.push_back(v.asInt());
    return Value::ofIntArray(n);
}

// = and the compound assignments; += on an array or a text appends in place where it can.
Value Interpreter::evalAssign(const Expr& e) {
    // The right side is evaluated before the target is read. The compound operator is the first
    // character of op, so "-=" applies "-". The value returned is the target read back after
    // conversion: for an int $i, "$i += 2.5" stores and returns the int conversion of the float
    // sum.
    Value v = eval(e.children[1]);
    if (e.op == "+=" && appendInPlace(e.children[0], v, e.line))
        return eval(e.children[0]);
    if (e.op != "=") {
        Value cur = eval(e.children[0]);
        v = binaryOp(e.op.substr(0, 1), cur, v, e.line);
    }
    assign(e.children[0], v, e.line);
    return eval(e.children[0]);
}

Value Interpreter::eval(const ExprPtr& e) {
    // Every expression level checks the stack, which also bounds deeply nested expressions.
    checkStack(e->line);
    switch (e->kind) {
    case Expr::Kind::Literal:
        return e->literal;
    case Expr::Kind::Var:
        return variableOf(e)->value;
    case Expr::Kind::Index:
        return evalIndex(*e);
    case Expr::Kind::Unary: {
        Value v = eval(e->children[0]);
        if (e->op == "!")
            return Value::ofInt(!v.truthy());
        // Only a Float is negated as a float. Everything else goes through asInt, and the negation
        // wraps: -(-2147483648) gives -2147483648.
        if (v.type() == Value::Type::Float)
            return Value::ofFloat(-v.asFloat());
        return Value::ofInt(wrapped(-static_cast<long long>(v.asInt())));
    }
    case Expr::Kind::Binary:
        return evalChain(e);
    case Expr::Kind::Ternary:
        // Only the branch that is chosen is evaluated.
        return eval(e->children[0]).truthy() ? eval(e->children[1]) : eval(e->children[2]);
    case Expr::Kind::ArrayLit:
        return evalArray(*e);
    case Expr::Kind::Assign:
        return evalAssign(*e);
    case Expr::Kind::IncDec: {
        // The step goes through binaryOp and assign, so the target's type and conversion apply.
        // Example: with $i = 5, "$i++" gives 5 and "++$i" gives 6, and both leave 6.
        Value cur = eval(e->children[0]);
        Value next = binaryOp(e->op == "++" ? "+" : "-", cur, Value::ofInt(1), e->line);
        assign(e->children[0], next, e->line);
        return e->prefix ? eval(e->children[0]) : cur;
    }
    case Expr::Kind::Call:
        return evalCall(e);
    case Expr::Kind::Command:
        return evalCommand(e);
    }
    return Value();
}

// For a plain variable the size is read from its stored value without copying it, and an
// undeclared name is an error.
Value Interpreter::sizeFunction(const std::string&, const std::vector<ExprPtr>& args, int line) {
    if (args.size() != 1)
        error(line, "size takes one argument.");
    if (args[0]->kind == Expr::Kind::Var)
        return Value::ofInt(static_cast<int>(variableOf(args[0])->value.size()));
    return Value::ofInt(static_cast<int>(eval(args[0]).size()));
}

Value Interpreter::catchFunction(const std::string& name, const std::vector<ExprPtr>& args,
                                 int line) {
    // The statement ends the script when it is not given exactly one argument.
    if (args.size() != 1)
        error(line, name + " takes one argument.");
    // An error inside the argument has already been written by error(). Here the frame count and
    // depth are put back and 1 is returned, while 0 means the argument ran without error.
    // Exceptions that are not ScriptError pass through.
    std::size_t frames = frames_.size();
    int depth = depth_;
    try {
        eval(args[0]);
        return Value::ofInt(0);
    } catch (const ScriptError&) {
        frames_.resize(frames);
        depth_ = depth;
        return Value::ofInt(1);
    }
}

// Each argument is written as its own Print output. An array prints one element per line, each
// followed by a newline, and a scalar prints without a newline.
Value Interpreter::printFunction(const std::string&, const std::vector<ExprPtr>& args, int) {
    for (const auto& a : args) {
        Value v = eval(a);
        std::string text;
        if (v.isArray())
            for (const auto& s : v.asStringArray())
                text += s + "\n";
        else
            text = v.asString();
        output_.write(OutputKind::Print, text);
    }
    return Value();
}

// The variable gets back the default of its declared type, which works for a scalar as well as an
// array. The function always gives 1.
Value Interpreter::clearFunction(const std::string&, const std::vector<ExprPtr>& args, int line) {
    if (args.size() != 1 || args[0]->kind != Expr::Kind::Var)
        error(line, "clear takes an array variable.");
    VarPtr var = lookup(args[0]->name);
    if (!var)
        error(line, "\"" + args[0]->name + "\" is an undeclared variable.");
    var->value = convert(Value(), var->type, var->isArray);
    return Value::ofInt(1);
}

// tokenize(text, [separators,] $array): fills the array, gives the count.
Value Interpreter::tokenizeFunction(const std::string&, const std::vector<ExprPtr>& args,
                                    int line) {
    // Two arguments split on spaces. Exactly three use the middle text, where each character in it
    // is one separator. Runs of separators give no empty parts: tokenize("a,,b", ",", $p) fills
    // {"a", "b"} and gives 2. The array is stored through assign, so an undeclared variable
    // becomes a string array and a declared one keeps its type.
    if (args.size() < 2 || args.back()->kind != Expr::Kind::Var)
        error(line, "tokenize takes a text, optional separators and an array variable.");
    std::string text = eval(args[0]).asString();
    std::string seps = args.size() == 3 ? eval(args[1]).asString() : std::string(" ");
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (seps.find(c) != std::string::npos) {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);
    assign(args.back(), Value::ofStringArray(parts), line);
    return Value::ofInt(static_cast<int>(parts.size()));
}

Value Interpreter::evalCall(const ExprPtr& e) {
    // Language functions take precedence and get their arguments unevaluated. Other callees get
    // their arguments evaluated left to right, and a procedure is tried before a registered
    // command.
    if (const LanguageFunction* f = findFunction(e->name))
        return (this->*f->run)(e->name, e->children, e->line);
    std::vector<Value> args;
    for (const auto& a : e->children)
        args.push_back(eval(a));
    auto proc = procs_.find(e->name);
    if (proc != procs_.end())
        return callProc(proc->second, std::move(args), e->line);
    return runCommand(e->name, args, nullptr, e->line);
}

Value Interpreter::evalCommand(const ExprPtr& e) {
    // In command form a language function rejects any flag. A procedure receives each flag as the
    // text "-name" in its position. A registered command gets the arguments with the flags still
    // marked.
    if (const LanguageFunction* f = findFunction(e->name)) {
        std::vector<ExprPtr> plain;
        for (const auto& a : e->args) {
            if (a.isFlag)
                error(e->line, e->name + " takes no flags.");
            plain.push_back(a.value);
        }
        return (this->*f->run)(e->name, plain, e->line);
    }
    auto proc = procs_.find(e->name);
    if (proc != procs_.end()) {
        std::vector<Value> args;
        for (const auto& a : e->args)
            args.push_back(a.isFlag ? Value::ofString("-" + a.flag) : eval(a.value));
        return callProc(proc->second, std::move(args), e->line);
    }
    return runCommand(e->name, {}, &e->args, e->line);
}

Value Interpreter::callProc(const Proc& proc, std::vector<Value> args, int line) {
    // The running body stays alive even when the procedure is defined anew while it runs.
    const StmtPtr held = proc.def;
    const Stmt& def = *held;
    // The argument count must match exactly, and no default parameters are supported.
    if (args.size() != def.params.size())
        error(line, "Wrong number of arguments on call to " + def.procName + ".");
    if (depth_ >= kMaxDepth)
        error(line, "Procedure calls nest too deep in " + def.procName + ".");
    // The new frame is not top level and starts with one scope holding the parameters, each
    // converted to its declared type. The body therefore sees only its parameters, its own
    // declarations and globals it declares.
    Frame frame;
    frame.scopes.emplace_back();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const ProcParam& p = def.params[i];
        frame.scopes.back()[p.name] =
            std::make_shared<Var>(Var{p.type, p.isArray, convert(args[i], p.type, p.isArray)});
    }
    frames_.push_back(std::move(frame));
    ++depth_;
    struct Leave {
        Interpreter& self;
        ~Leave() {
            self.frames_.pop_back();
            --self.depth_;
        }
    } leave{*this};
    // returnValue_ is cleared before the body runs and again after it is read. A value left by an
    // earlier return can't pass for this call's result.
    returnValue_ = Value();
    Value last;
    Flow f = execBlock(def.body[0]->body, last);
    // Only a return yields a value, so break or continue escaping the body counts as falling off
    // the end. A procedure without a declared return type gives an empty value even when it
    // returns one.
    Value r = f == Flow::Return ? returnValue_ : Value();
    returnValue_ = Value();
    if (def.returnsValue)
        return convert(r, def.returnType, def.returnsArray);
    return Value();
}

Value Interpreter::runCommand(const std::string& name, const std::vector<Value>& plain,
                              const std::vector<CommandArg>* withFlags, int line) {
    const CommandEntry* entry = commands_.find(name);
    if (!entry)
        error(line, "Cannot find procedure \"" + name + "\".");
    std::vector<ArgItem> args;
    // Array values are spread out, one argument per element. In function form a scalar text counts
    // as a flag when it is "-" followed by a letter, so "-name" is a flag while "-5" and "-" are
    // not. The unsigned char cast keeps bytes above 127 valid for isalpha.
    auto addValue = [&](const Value& v, bool fromFunctionForm) {
        if (v.isArray()) {
            for (int i : v.type() == Value::Type::IntArray ? v.ints() : std::vector<int>())
                args.push_back({Value::ofInt(i), false});
            for (double f :
                 v.type() == Value::Type::FloatArray ? v.floats() : std::vector<double>())
                args.push_back({Value::ofFloat(f), false});
            for (const auto& s :
                 v.type() == Value::Type::StringArray ? v.strings() : std::vector<std::string>())
                args.push_back({Value::ofString(s), false});
            return;
        }
        bool flag = fromFunctionForm && v.type() == Value::Type::String &&
                    v.asString().size() > 1 && v.asString()[0] == '-' &&
                    std::isalpha(static_cast<unsigned char>(v.asString()[1]));
        args.push_back({v, flag});
    };
    if (withFlags) {
        for (const auto& a : *withFlags) {
            if (a.isFlag)
                args.push_back({Value::ofString("-" + a.flag), true});
            else
                addValue(eval(a.value), false);
        }
    } else {
        for (const auto& v : plain)
            addValue(v, true);
    }
    // The error count taken before the call shows afterward whether the command reported its own
    // failure.
    std::size_t errorsBefore = output_.errorCount();
    CommandFunction run = entry->run; // the entry may go away while the command runs
    // Each call gets its own result slot, so a command that runs script which calls other commands
    // does not mix results. The slot is popped on every path out.
    commands_.pushResult();
    MStatus status;
    try {
        status = run(std::move(args), commands_.currentResult());
    } catch (const ScriptError&) {
        commands_.popResult();
        throw;
    } catch (const std::exception& ex) {
        commands_.popResult();
        // A standard exception from the command becomes a script error prefixed with the command's
        // name.
        error(line, name + ": " + ex.what());
    }
    Value result = commands_.popResult();
    if (!status) {
        // A failing command that wrote no error gets a generic message. Otherwise its own message
        // stands, and the error is thrown as already shown so run does not write it again.
        if (output_.errorCount() == errorsBefore)
            error(line, name + ": the command failed.");
        throw ScriptError(name, true);
    }
    return result;
}

} // namespace hostsim
