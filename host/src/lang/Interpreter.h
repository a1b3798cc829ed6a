// Runs parsed host-language statements: variables, procedures, command calls.
#pragma once
#include "Ast.h"
#include <MStatus.h>
#include <cstdint>
#include <functional>
#include <hostsim/base/Commands.h>
#include <hostsim/base/Output.h>
#include <hostsim/base/Value.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostsim {

// An error that ends the running script. Its text has been shown already when shown is true.
struct ScriptError : std::runtime_error {
    bool shown;
    ScriptError(const std::string& what, bool wasShown)
        : std::runtime_error(what), shown(wasShown) {}
};

class Interpreter {
  public:
    // Commands run from the registry; script output, errors included, goes to output.
    Interpreter(CommandRegistry& commands, Output& output);
    ~Interpreter();

    // Parses and runs a text at top level. Errors are shown on the script output; the status
    // tells whether the text ran to its end. With perStatement, afterEach runs after every
    // top-level statement (the interactive host runs idle work there).
    MStatus run(const std::string& text, Value* result, const std::string& sourceName,
                const std::function<void()>& afterEach = {});

    bool procExists(const std::string& name) const { return procs_.count(name) != 0; }
    // Statements a top-level text may run before it is stopped; 0 for no limit.
    void setStepLimit(std::uint64_t steps) { stepLimit_ = steps; }
    // Functions of the language itself, not commands (print, size, catch, tokenize, ...).
    static bool isLanguageFunction(const std::string& name);
    void reset();

  private:
    struct Var {
        lang::VarType type;
        bool isArray;
        Value value;
    };
    using VarPtr = std::shared_ptr<Var>;
    struct Frame {
        std::vector<std::map<std::string, VarPtr>> scopes;
        bool topLevel = false; // top-level statements see the globals
    };
    // A procedure owns its definition: the statements of the text that defined it are freed
    // when that text has run, except the definitions that procedures still hold.
    struct Proc {
        lang::StmtPtr def;
    };
    enum class Flow { Normal, Break, Continue, Return };

    Flow exec(const lang::StmtPtr& st, Value& last);
    Flow execBlock(const std::vector<lang::StmtPtr>& body, Value& last);
    Value eval(const lang::ExprPtr& e);
    // The statements and expressions with more to them than a line: exec and eval dispatch here.
    void execDecl(const lang::Stmt& st);
    Flow execWhile(const lang::Stmt& st, Value& last);
    Flow execDoWhile(const lang::Stmt& st, Value& last);
    Flow execFor(const lang::Stmt& st, Value& last);
    Flow execForIn(const lang::Stmt& st, Value& last);
    Value evalIndex(const lang::Expr& e);
    Value evalArray(const lang::Expr& e);
    Value evalAssign(const lang::Expr& e);
    Value evalCommand(const lang::ExprPtr& e);
    Value evalCall(const lang::ExprPtr& e);
    Value callProc(const Proc& proc, std::vector<Value> args, int line);
    Value runCommand(const std::string& name, const std::vector<Value>& plain,
                     const std::vector<lang::CommandArg>* withFlags, int line);
    // A function of the language: run on its argument expressions, unevaluated.
    using FunctionRun = Value (Interpreter::*)(const std::string& name,
                                               const std::vector<lang::ExprPtr>& args, int line);
    struct LanguageFunction {
        const char* name;
        FunctionRun run;
    };
    static const LanguageFunction kFunctions[];
    static const LanguageFunction* findFunction(const std::string& name);
    Value sizeFunction(const std::string&, const std::vector<lang::ExprPtr>& args, int line);
    Value catchFunction(const std::string& name, const std::vector<lang::ExprPtr>& args, int line);
    Value printFunction(const std::string&, const std::vector<lang::ExprPtr>& args, int line);
    Value clearFunction(const std::string&, const std::vector<lang::ExprPtr>& args, int line);
    Value tokenizeFunction(const std::string&, const std::vector<lang::ExprPtr>& args, int line);
    Value binaryOp(const std::string& op, const Value& a, const Value& b, int line);
    Value evalChain(const lang::ExprPtr& e);
    void checkStack(int line, std::size_t extra = 0);
    void assign(const lang::ExprPtr& target, const Value& v, int line);
    VarPtr lookup(const std::string& name);
    // The variable a Var expression names; an undeclared one ends the script.
    VarPtr variableOf(const lang::ExprPtr& e);
    bool appendInPlace(const lang::ExprPtr& target, const Value& tail, int line);
    VarPtr declare(const std::string& name, lang::VarType type, bool isArray, bool global);
    static Value convert(const Value& v, lang::VarType type, bool isArray);
    [[noreturn]] void error(int line, const std::string& text);

    CommandRegistry& commands_;
    Output& output_;
    std::map<std::string, VarPtr> globals_;
    std::map<std::string, Proc> procs_;
    std::vector<Frame> frames_;
    std::string source_;
    int depth_ = 0;
    int runDepth_ = 0; // texts being run, nested through eval and source
    std::uint64_t steps_ = 0, stepLimit_ = 0;
    Value returnValue_;
};

} // namespace hostsim
