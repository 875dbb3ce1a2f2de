/*
 * Turns floating-point numbers into text and back, through the standard library where it has the
 * floating-point forms and otherwise through a portable pair built on snprintf and strtod. The
 * portable pair works in double for both types, and `asFloat` picks the precision that decides how
 * many digits are needed and how text is rounded. Both report through the library's result types,
 * and a failed read leaves the caller's value as it was.
 */
#include "engine/core/FloatText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace detail {

// Builds the text in a local buffer and copies it out only if it fits, so a failed call writes
// nothing to the caller's range. No terminating null is added.
std::to_chars_result PortableToChars(char* first, char* last, double value, bool asFloat) {
    char text[40];
    int length = 0;
    if (std::isnan(value)) {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else {
        // The fewest significant digits that read back exactly, in the shorter of plain and
        // scientific notation (the library's choice, ties to plain).
        const int most = asFloat ? std::numeric_limits<float>::max_digits10 : std::numeric_limits<double>::max_digits10;
        // Tries one digit more each time. 0.1f arrives as 0.10000000149011612, yet "1e-01" read by
        // strtof already gives it back, so one digit is enough; compared as a double it would take
        // 17.
        for (int digits = 1; digits <= most; ++digits) {
            char scientific[40];
            std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
            const double back = asFloat ? std::strtof(scientific, nullptr) : std::strtod(scientific, nullptr);
            // The last round is taken without a match, since max_digits10 digits (9 or 17) are
            // enough to identify a finite value.
            if (back != value && digits < most) continue;
            // Mantissa digits and exponent of the scientific form, as the plain form is written from them.
            std::string mantissa;
            const char* e = std::strchr(scientific, 'e');
            // Picking out digits alone drops the sign and whatever decimal separator the locale
            // made snprintf write.
            for (const char* c = scientific; c != e; ++c)
                if (*c >= '0' && *c <= '9') mantissa += *c;
            while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
            const int exponent = std::atoi(e + 1);
            std::string plain = std::signbit(value) ? "-" : "";
            const int count = static_cast<int>(mantissa.size());
            // The point falls at or after the last digit: 1500 has mantissa 15 and exponent 3, so
            // two zeros follow.
            if (exponent >= count - 1) {
                plain += mantissa + std::string(static_cast<std::size_t>(exponent - count + 1), '0');
            } else if (exponent >= 0) {
                // The point falls inside the digits: 125 with exponent 1 gives 12.5.
                plain += mantissa.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                         mantissa.substr(static_cast<std::size_t>(exponent + 1));
            } else {
                // Below one, zeros fill the gap: 15 with exponent -3 gives 0.0015.
                plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
            }
            std::string sci = std::signbit(value) ? "-" : "";
            sci += mantissa.substr(0, 1);
            if (count > 1) sci += "." + mantissa.substr(1);
            char exp[16];
            std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
            sci += exp;
            // 100000 becomes 1e+05, five characters against six, while 10000 ties with 1e+04 and
            // stays plain.
            const std::string& best = sci.size() < plain.size() ? sci : plain;
            length = std::snprintf(text, sizeof text, "%s", best.c_str());
            break;
        }
    }
    if (length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value, bool asFloat) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What from_chars refuses and strtod would take: blanks, a plus sign, a hexadecimal number.
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    // The copy supplies the terminating null strtod needs, which the caller's range may not have.
    // For "0x1F" it holds just "0", so the result is 0 and reading stops at the x.
    const std::string text(first, hex ? p + 1 : last);  // a hex number reads as its leading 0
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be taken for this call's.
    errno = 0;
    const double read = asFloat ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stopping place in the copy back to the caller's range.
    const char* stop = first + (end - text.c_str());
    // ERANGE alone is not a failure, as it may also come with a tiny but nonzero result, which is
    // kept. 1e400 reads as infinity and 1e-400 as 0, and both are refused; a written "inf" sets no
    // ERANGE and passes.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return detail::PortableToChars(first, last, value, true);
}
std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return detail::PortableToChars(first, last, value, false);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    double read = value;
    auto result = detail::PortableFromChars(first, last, read, true);
    // The value was already rounded by strtof, so narrowing it back changes nothing.
    if (result.ec == std::errc()) value = static_cast<float>(read);
    return result;
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return detail::PortableFromChars(first, last, value, false);
}
#endif

}  // namespace engine
