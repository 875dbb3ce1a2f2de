// The parsed form of a condition text for EvalUtils: a tokenizer and a recursive-descent parser
// that build a tree of nodes following the evaluator's precedence table. A run of operators of one
// level (`a Or b Or c`, `1 + 2 - 3`) is one flat Chain node, so its length costs no depth: only
// real nesting (parentheses, prefix operators, operands of a tighter level) makes the tree taller.
// Stateless; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace expression {

// A value while evaluating: Null, a boolean, a 32- or 64-bit integer, a fractional number or a text.
using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;

enum class Op {
    Literal,
    Name,
    Chain,  // children[0] chain[0] children[1] chain[1] ... grouped from the left
    Or,
    And,
    Not,
    IsNull,
    IsNotNull,
    In,  // children: the value, then the list
    Like,
    Between,  // children: the value, the lower and the upper bound
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Add,
    Subtract,
    Modulo,
    Multiply,
    Divide,
    Negate,
    Plus,
};

struct Node {
    Op op = Op::Literal;
    Value literal;     // Op::Literal
    std::string name;  // Op::Name
    std::vector<Node> children;
    std::vector<Op> chain;  // Op::Chain: the operator before each child after the first
    int height = 1;  // longest path to a leaf, bounded so evaluation cannot exhaust the stack
};

// Thrown by the parser and the evaluator; EvalUtils turns it into the caller's error text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses an already rewritten text (no `&&`, `||`, `!`). Throws Error with the offset of the fault.
Node Parse(std::string_view text);

// Trees (and nesting) deeper than this are rejected as errors.
inline constexpr int kMaxHeight = 200;

}  // namespace expression
