/*
 * Evaluates a configured condition text to true, false or an error text. EvalExpression rewrites
 * the symbolic operators to words, binds the caller's values and RAND, and parses the text into a
 * Node tree, which Evaluator walks recursively; ToBool turns the final Value into the answer.
 * Values keep their type on the way, and the comparison and arithmetic helpers choose their rule
 * by the types of both operands. A helper that cannot go on throws Error, which EvalExpression
 * catches and returns as text.
 */
#include "config/EvalUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "config/detail/ExpressionParser.h"
#include "config/detail/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using expression::Error;
using expression::Node;
using expression::Op;
using expression::Value;
using Bindings = std::vector<std::pair<std::string, Value>>;

// The cast is needed because tolower is undefined for a negative char, which bytes of non-ASCII
// text can be.
char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

// Compares folded bytes as unsigned, so non-ASCII bytes sort after ASCII. When one text is the
// start of the other, the shorter comes first: "ab" before "ABC".
int CompareTextIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(Fold(a[i])), y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string KindOf(const Value& v) {
    // Indexed by the position of the alternative in Value, with Null at 0, so this table has to
    // change together with that type. The two integer types share a name.
    static const char* const kNames[] = {"Null", "a boolean", "an integer", "an integer", "a number", "a text"};
    return kNames[v.index()];
}

std::string ToText(const EvalValue& v) {
    return std::visit(
        [](auto x) -> std::string {
            // Without this case std::to_string would log a boolean as 1 or 0.
            if constexpr (std::is_same_v<decltype(x), bool>)
                return x ? "true" : "false";
            else
                return std::to_string(x);
        },
        v);
}

bool IsInteger(const Value& v) { return std::holds_alternative<std::int32_t>(v) || std::holds_alternative<std::int64_t>(v); }
bool IsNumber(const Value& v) { return IsInteger(v) || std::holds_alternative<double>(v); }

// Call only after IsInteger. For another type std::get throws std::bad_variant_access, which
// EvalExpression does not catch.
std::int64_t AsInt64(const Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<std::int64_t>(v);
}
double AsDouble(const Value& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    return static_cast<double>(AsInt64(v));
}

// An integer result keeps the 32-bit type only when both operands had it and it still fits.
Value NarrowInteger(std::int64_t v, bool bothNarrow) {
    // For example, 2147483647 + 1 from two 32-bit operands becomes the 64-bit value 2147483648
    // instead of wrapping.
    if (bothNarrow && v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(v);
    return v;
}

Value CheckedDouble(double d) {
    // Stops infinity and NaN from entering later steps; CompareNumbers would find a NaN equal to
    // every other double.
    if (!std::isfinite(d)) throw Error("number out of range");
    return d;
}

// Exact for every 64-bit integer, which converting the integer to double would not be.
int CompareIntegerWithDouble(std::int64_t i, double d) {
    // 2 to the power 63, one more than the largest 64-bit integer and exact as a double. Both
    // range tests must precede the cast below, which is undefined outside the range. The lower
    // limit itself still fits, hence < there.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (d >= kTwo63) return -1;
    if (d < -kTwo63) return 1;
    double whole = std::trunc(d);
    auto wholeInt = static_cast<std::int64_t>(whole);
    if (i != wholeInt) return i < wholeInt ? -1 : 1;
    // The whole parts are equal here, so the fraction decides. 3 against 3.5 leaves 0.5 and gives
    // -1; -3 against -3.5 leaves -0.5 and gives 1.
    double fraction = d - whole;
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

int CompareNumbers(const Value& a, const Value& b) {
    if (IsInteger(a) && IsInteger(b)) {
        std::int64_t x = AsInt64(a), y = AsInt64(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsInteger(a)) return CompareIntegerWithDouble(AsInt64(a), std::get<double>(b));
    // The helper takes the integer first, so the operands are swapped and the sign is turned back.
    if (IsInteger(b)) return -CompareIntegerWithDouble(AsInt64(b), std::get<double>(a));
    double x = std::get<double>(a), y = std::get<double>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Booleans have no order: they compare only for equality.
int CompareValues(const Value& a, const Value& b, bool equalityOnly, std::string_view op) {
    // Numbers of any type compare with each other, and texts with texts. There is no conversion
    // between the two: 1 against "1" ends in the error below.
    if (IsNumber(a) && IsNumber(b)) return CompareNumbers(a, b);
    auto* ta = std::get_if<std::string>(&a);
    auto* tb = std::get_if<std::string>(&b);
    if (ta && tb) return CompareTextIgnoreCase(*ta, *tb);
    auto* ba = std::get_if<bool>(&a);
    auto* bb = std::get_if<bool>(&b);
    // Here 1 means only "different", not "greater", which is why the ordering operators may not
    // reach this line.
    if (ba && bb && equalityOnly) return *ba == *bb ? 0 : 1;
    if (ba && bb) throw Error("booleans have no order for '" + std::string(op) + "'");
    if (a.index() == 0 || b.index() == 0) throw Error("cannot compare with Null using '" + std::string(op) + "'; use Is Null");
    throw Error("cannot compare " + KindOf(a) + " with " + KindOf(b) + " using '" + std::string(op) + "'");
}

Value Arithmetic(Op op, const Value& a, const Value& b) {
    static const char* const kSymbols[] = {"+", "-", "%", "*", "/"};
    // Relies on the arithmetic members of Op being consecutive from Op::Add, in the order of the
    // symbols above. Reordering that enum would put wrong symbols into the messages.
    const char* symbol = kSymbols[static_cast<int>(op) - static_cast<int>(Op::Add)];
    // Plus joins two texts; a text and a number fall through to the number test and fail there.
    if (op == Op::Add) {
        auto* ta = std::get_if<std::string>(&a);
        auto* tb = std::get_if<std::string>(&b);
        if (ta && tb) return *ta + *tb;
    }
    if (!IsNumber(a) || !IsNumber(b))
        throw Error(std::string("'") + symbol + "' needs numbers, not " + KindOf(a) + " and " + KindOf(b));
    // Division gives a double even for two integers, so 7 / 2 is 3.5, not 3.
    if (op == Op::Divide) {
        if (AsDouble(b) == 0) throw Error("division by zero");
        return CheckedDouble(AsDouble(a) / AsDouble(b));
    }
    if (!IsInteger(a) || !IsInteger(b)) {
        double x = AsDouble(a), y = AsDouble(b);
        switch (op) {
            case Op::Add:
                return CheckedDouble(x + y);
            case Op::Subtract:
                return CheckedDouble(x - y);
            case Op::Multiply:
                return CheckedDouble(x * y);
            default:
                if (y == 0) throw Error("division by zero in '%'");
                // The remainder takes the sign of the left operand, as the integer case does: -7.5
                // % 2 is -1.5.
                return std::fmod(x, y);
        }
    }
    std::int64_t x = AsInt64(a), y = AsInt64(b), r = 0;
    bool overflow = false;
    // The builtins compute in 64 bits and return true when the exact result does not fit, which
    // avoids the undefined behaviour of signed overflow.
    switch (op) {
        case Op::Add:
            overflow = __builtin_add_overflow(x, y, &r);
            break;
        case Op::Subtract:
            overflow = __builtin_sub_overflow(x, y, &r);
            break;
        case Op::Multiply:
            overflow = __builtin_mul_overflow(x, y, &r);
            break;
        default:
            if (y == 0) throw Error("division by zero in '%'");
            // The one quotient that overflows; its remainder is 0 all the same.
            r = (y == -1) ? 0 : x % y;
    }
    if (overflow) throw Error(std::string("integer overflow in '") + symbol + "'");
    return NarrowInteger(r, std::holds_alternative<std::int32_t>(a) && std::holds_alternative<std::int32_t>(b));
}

Value Negate(const Value& v) {
    // Widened before the sign changes, because the smallest 32-bit integer has no 32-bit opposite.
    // Its negation, 2147483648, stays a 64-bit value.
    if (auto* i = std::get_if<std::int32_t>(&v)) return NarrowInteger(-static_cast<std::int64_t>(*i), true);
    if (auto* l = std::get_if<std::int64_t>(&v)) {
        if (*l == std::numeric_limits<std::int64_t>::min()) throw Error("integer overflow in '-'");
        return -*l;
    }
    if (auto* d = std::get_if<double>(&v)) return -*d;
    throw Error("'-' needs a number, not " + KindOf(v));
}

// One element of a Like pattern: a run of literal text, or a wildcard (`*` or `%`) matching any run.
struct PatternPart {
    bool wildcard = false;
    char c = 0;
};

// Makes one part for each literal character and each wildcard. Literals are folded here, so Like
// only has to fold the text. Empty brackets add nothing, and a closing bracket on its own is a
// literal.
std::vector<PatternPart> ParsePattern(std::string_view pattern) {
    std::vector<PatternPart> parts;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '*' || c == '%') {
            parts.push_back({true, 0});
        } else if (c == '[') {
            // Brackets quote their content, so `[*]` matches a star.
            std::size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) throw Error("unterminated '[' in Like pattern");
            for (std::size_t j = i + 1; j < close; ++j) parts.push_back({false, Fold(pattern[j])});
            i = close;
        } else {
            parts.push_back({false, Fold(c)});
        }
    }
    return parts;
}

bool Like(std::string_view text, std::string_view pattern) {
    std::vector<PatternPart> parts = ParsePattern(pattern);
    // Greedy match with one backtrack point at the last wildcard: linear memory, O(n·m) time.
    std::size_t t = 0, p = 0, starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < parts.size() && parts[p].wildcard) {
            starP = p++;
            starT = t;
        } else if (p < parts.size() && parts[p].c == Fold(text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            // Lets the last wildcard take one more character and tries again behind it. For "abcb"
            // against "*b", the b at index 1 matches but "cb" is left over, so the wildcard grows
            // until the b at index 3 ends both. Earlier wildcards need no retry, as their shortest
            // match leaves the most text for the rest.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < parts.size() && parts[p].wildcard) ++p;
    // The text is used up, so a literal still left in the pattern means no match: "ab" does not
    // match "abc".
    return p == parts.size();
}

bool ExpectBool(const Value& v, std::string_view op) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    throw Error("'" + std::string(op) + "' needs booleans, not " + KindOf(v));
}

// An exact spelling wins over one that differs in letter case, so two variables that differ only
// in case can both be used if spelt exactly. The result refers into the bindings and is valid as
// long as they are.
const Value& Lookup(const Bindings& bindings, const std::string& name) {
    for (const auto& [key, value] : bindings)
        if (key == name) return value;
    const Value* found = nullptr;
    for (const auto& [key, value] : bindings) {
        if (!EqualsIgnoreCase(key, name)) continue;
        if (found) throw Error("name '" + name + "' matches more than one variable when letter case is ignored");
        found = &value;
    }
    if (!found) throw Error("unknown name '" + name + "'");
    return *found;
}

class Evaluator {
public:
    explicit Evaluator(const Bindings& bindings) : bindings_(bindings) {}

    Value Eval(const Node& n) const {
        const auto& c = n.children;
        switch (n.op) {
            case Op::Literal:
                return n.literal;
            case Op::Name:
                return Lookup(bindings_, n.name);
            case Op::Chain: {
                // Folds from left to right; chain[i - 1] is the operator between children i - 1
                // and i, so there is one operator fewer than children. 10 - 3 - 2 is worked out as
                // (10 - 3) - 2 = 5.
                Value result = Eval(c[0]);
                for (std::size_t i = 1; i < c.size(); ++i) result = Apply(n.chain[i - 1], result, Eval(c[i]));
                return result;
            }
            case Op::Not:
                return !ExpectBool(Eval(c[0]), "Not");
            case Op::IsNull:
                return Eval(c[0]).index() == 0;
            case Op::IsNotNull:
                return Eval(c[0]).index() != 0;
            case Op::In: {
                Value v = Eval(c[0]);
                bool found = false;
                // The comparison stands before "|| found" so that it runs for each item even after
                // a hit. Testing 1 against the items 1 and "a" is therefore an error, not true.
                for (std::size_t i = 1; i < c.size(); ++i) found = (CompareValues(v, Eval(c[i]), true, "In") == 0) || found;
                return found;
            }
            case Op::Like: {
                Value text = Eval(c[0]), pattern = Eval(c[1]);
                auto* t = std::get_if<std::string>(&text);
                auto* p = std::get_if<std::string>(&pattern);
                if (!t || !p) throw Error("'Like' needs texts, not " + KindOf(text) + " and " + KindOf(pattern));
                return Like(*t, *p);
            }
            case Op::Between: {
                Value v = Eval(c[0]);
                // Both limits are included. Each comparison is made before the results are
                // combined, so a limit of the wrong type is reported even if the other one already
                // decides.
                bool aboveLow = CompareValues(v, Eval(c[1]), false, "Between") >= 0;
                bool belowHigh = CompareValues(v, Eval(c[2]), false, "Between") <= 0;
                return aboveLow && belowHigh;
            }
            case Op::Negate:
                return Negate(Eval(c[0]));
            case Op::Plus: {
                Value v = Eval(c[0]);
                if (!IsNumber(v)) throw Error("'+' needs a number, not " + KindOf(v));
                return v;
            }
            default:
                break;
        }
        throw Error("unknown operator");
    }

private:
    // One operator of a chain. Both operands of And and Or are always evaluated, so a faulty operand
    // is reported on every call and not only when the other side happens not to decide the result.
    static Value Apply(Op op, const Value& a, const Value& b) {
        switch (op) {
            case Op::Or:
            case Op::And: {
                const char* name = op == Op::Or ? "Or" : "And";
                bool left = ExpectBool(a, name), right = ExpectBool(b, name);
                return op == Op::Or ? (left || right) : (left && right);
            }
            case Op::Equal:
                return CompareValues(a, b, true, "=") == 0;
            case Op::NotEqual:
                return CompareValues(a, b, true, "<>") != 0;
            case Op::Less:
                return CompareValues(a, b, false, "<") < 0;
            case Op::Greater:
                return CompareValues(a, b, false, ">") > 0;
            case Op::LessEqual:
                return CompareValues(a, b, false, "<=") <= 0;
            case Op::GreaterEqual:
                return CompareValues(a, b, false, ">=") >= 0;
            // Whatever is not handled above is taken as arithmetic, and Arithmetic uses the
            // operator as a table index. A new chain operator of another kind needs its own case
            // here.
            default:
                return Arithmetic(op, a, b);
        }
    }

    // Held by reference, so the bindings must outlive the evaluator.
    const Bindings& bindings_;
};

// Accepts a result that is not boolean: a number is true unless it is 0, so 0.5 is true, and a
// text must be "true" or "false" in any letter case.
bool ToBool(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (IsNumber(v)) return AsDouble(v) != 0;
    if (auto* t = std::get_if<std::string>(&v)) {
        if (EqualsIgnoreCase(*t, "true")) return true;
        if (EqualsIgnoreCase(*t, "false")) return false;
        throw Error("the result, text '" + *t + "', is not a truth value");
    }
    throw Error("the result is Null, not a truth value");
}

Bindings Bind(const EvalValues& values) {
    Bindings bindings;
    for (const auto& [name, value] : values) {
        // Refused in any letter case because Lookup ignores case: a variable "rand" would be found
        // before the drawn RAND if a condition spelt it that way.
        if (EqualsIgnoreCase(name, "RAND") || EqualsIgnoreCase(name, "RESULT"))
            throw Error("'" + name + "' is reserved and cannot be a variable");
        engine::Log::Info("key=" + name + ", value=" + ToText(value));
        bindings.emplace_back(name, std::visit([](auto x) { return Value(x); }, value));
    }
    // Drawn once for each evaluation, so a condition that names RAND twice sees the same number
    // both times. The draw happens even if the condition does not use it.
    bindings.emplace_back("RAND", static_cast<std::int32_t>(engine::Random::Range(0, 100)));
    return bindings;
}

}  // namespace

EvalResult EvalUtils::EvalExpression(std::string_view expression, const EvalValues& values) {
    // "!" gets a space after its word so that "!win" becomes "Not win" and not a single name.
    std::string text = config_text::ReplaceAll(config_text::ReplaceAll(config_text::ReplaceAll(expression, "&&", "And"), "||", "Or"), "!", "Not ");
    try {
        // Binding comes before parsing, so the values are logged and a random number is drawn even
        // when the text does not parse.
        Bindings bindings = Bind(values);
        Node root = expression::Parse(text);
        return {ToBool(Evaluator(bindings).Eval(root)), {}};
    } catch (const Error& e) {
        std::string error = e.what();
        // Offsets count in the rewritten text, so show it when it differs from the configured one.
        if (text != expression) error += " (in \"" + text + "\")";
        // Looks in the configured text, because the rewriting has already turned "!=" into "Not ="
        // in the other one.
        if (expression.find("!=") != std::string_view::npos) error += "; inequality is written <>";
        return {std::nullopt, std::move(error)};
    }
}
