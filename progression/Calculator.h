// The comparison and boolean operators of achievement and advertising conditions, with their short
// and mark texts. An operation value outside the enumeration is logged ("unexpected operation type
// N"); its texts are then empty and both Calculate forms answer true. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class CompareOperation : std::int32_t {
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    Less = 3,
    GreaterThanOrEqualTo = 4,
    LessThanOrEqualTo = 5,
};
enum class BooleanOperation : std::int32_t { And = 0, Or = 1, Xor = 2 };

class Calculator {
public:
    // "EQ", "NOT", "GT", "LT", "GTE", "LTE".
    static std::string ToShortString(CompareOperation operation);
    // "==", "!=", ">", "<", ">=", "<=".
    static std::string ToMarkString(CompareOperation operation);
    static const std::vector<std::string>& MarkStringListOfCompareOp();

    template <class T>
    static bool Calculate(const T& value1, CompareOperation operation, const T& value2) {
        switch (operation) {
            case CompareOperation::Equal: return value1 == value2;
            case CompareOperation::NotEqual: return !(value1 == value2);
            case CompareOperation::Greater: return value1 > value2;
            case CompareOperation::Less: return value1 < value2;
            case CompareOperation::GreaterThanOrEqualTo: return value1 >= value2;
            case CompareOperation::LessThanOrEqualTo: return value1 <= value2;
        }
        ReportUnexpected(static_cast<int>(operation));
        return true;
    }
    static bool Calculate(bool value1, BooleanOperation operation, bool value2);

private:
    static void ReportUnexpected(int operation);
};
