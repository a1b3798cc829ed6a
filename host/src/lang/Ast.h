// Syntax tree of the host language.
#pragma once
#include <hostsim/base/Value.h>
#include <memory>
#include <string>
#include <vector>

namespace hostsim::lang {

struct Expr;
struct Stmt;
using ExprPtr = std::shared_ptr<Expr>;
using StmtPtr = std::shared_ptr<Stmt>;

enum class VarType { Int, Float, String, Vector };

struct CommandArg {
    bool isFlag = false;
    std::string flag; // without the leading "-"
    ExprPtr value;    // when not a flag
};

struct Expr {
    enum class Kind {
        Literal,
        Var,
        Index,
        Unary,
        Binary,
        Ternary,
        Call,
        Command,
        ArrayLit,
        Assign,
        IncDec
    };
    Kind kind;
    int line = 0;
    Value literal;    // Literal
    std::string name; // Var, Call, Command (the command or procedure name)
    std::string op;   // Unary, Assign, IncDec
    // Binary: a chain of operators of one precedence level, applied left to right to the
    // children ("a - b + c" holds three children and the operators "-", "+"). A flat chain
    // keeps long sums from making a deep tree.
    std::vector<std::string> ops;
    bool prefix = false;           // IncDec
    std::vector<ExprPtr> children; // operands, call arguments, array items
    std::vector<CommandArg> args;  // Command
};

struct ProcParam {
    VarType type;
    bool isArray = false;
    std::string name;
};

struct Declarator {
    std::string name;
    bool isArray = false;
    ExprPtr init;
};

struct Stmt {
    enum class Kind {
        Expr,
        Decl,
        If,
        While,
        DoWhile,
        For,
        ForIn,
        Block,
        Return,
        Break,
        Continue,
        Proc,
        Empty
    };
    Kind kind;
    int line = 0;
    ExprPtr expr;                    // Expr, Return value, If/While condition, ForIn array
    std::vector<ExprPtr> init, step; // For
    std::vector<StmtPtr> body;       // Block; If: [then, else]; loops: [body]
    // Decl
    bool global = false;
    VarType type = VarType::String;
    std::vector<Declarator> decls;
    // ForIn
    std::string var;
    // Proc
    std::string procName;
    bool returnsValue = false;
    VarType returnType = VarType::String;
    bool returnsArray = false;
    std::vector<ProcParam> params;
};

} // namespace hostsim::lang
