/*
 * Turns comparison operators into text and evaluates boolean ones, logging an error for a value
 * outside the known set instead of throwing.
 */
#include "progression/Calculator.h"

#include <array>

#include "engine/core/Log.h"

namespace {
// Both tables are indexed by the operation's number, so their order must match the enum and each
// other: 4 gives "GTE" here and ">=" below.
constexpr std::array<const char*, 6> kShort = {"EQ", "NOT", "GT", "LT", "GTE", "LTE"};
constexpr std::array<const char*, 6> kMark = {"==", "!=", ">", "<", ">=", "<="};

std::string Pick(const std::array<const char*, 6>& texts, CompareOperation operation) {
    const auto i = static_cast<std::int32_t>(operation);
    // Checked while signed, so a negative value is rejected too; the caller then gets an empty
    // string.
    if (i >= 0 && i < 6) return texts[static_cast<std::size_t>(i)];
    engine::Log::Error("unexpected operation type " + std::to_string(i));
    return {};
}
}  // namespace

std::string Calculator::ToShortString(CompareOperation operation) { return Pick(kShort, operation); }
std::string Calculator::ToMarkString(CompareOperation operation) { return Pick(kMark, operation); }

const std::vector<std::string>& Calculator::MarkStringListOfCompareOp() {
    static const std::vector<std::string> list(kMark.begin(), kMark.end());
    return list;
}

bool Calculator::Calculate(bool value1, BooleanOperation operation, bool value2) {
    switch (operation) {
        case BooleanOperation::And: return value1 && value2;
        case BooleanOperation::Or: return value1 || value2;
        case BooleanOperation::Xor: return value1 != value2;
    }
    // Reached only by a value matching no case; the result is then true whatever the operands.
    ReportUnexpected(static_cast<int>(operation));
    return true;
}

void Calculator::ReportUnexpected(int operation) {
    engine::Log::Error("unexpected operation type " + std::to_string(operation));
}
