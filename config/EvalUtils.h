// Evaluates a configured condition text (such as `interstitialCondition`) to true or false over
// named variables plus a fresh random `RAND` from 0 to 99. Stateless; main thread (it draws from
// the shared random generator and logs each variable).
//
// The text is an infix language with word operators (And, Or, Not, Is Null, In, Like, Between),
// comparisons (=, <>, <, >, <=, >=), arithmetic and parentheses; `&&`, `||` and `!` are rewritten to
// And, Or and "Not " before parsing, so inequality is `<>`. Names match variables ignoring case.
// Every fault (a text that does not parse, an unknown name, mixed types, a division by zero, a
// result that is not a truth value) comes back as an error; no value is ever guessed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A variable's value; its alternative fixes the variable's type.
using EvalValue = std::variant<bool, std::int32_t, std::int64_t>;
using EvalValues = std::map<std::string, EvalValue>;

struct EvalResult {
    std::optional<bool> value;  // absent exactly when `error` says why
    std::string error;

    bool ok() const { return value.has_value(); }
};

class EvalUtils {
public:
    static EvalResult EvalExpression(std::string_view expression, const EvalValues& values);
};
