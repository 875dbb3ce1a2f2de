// Floating-point numbers to and from text without the locale: the shortest text that reads back
// to the same value, and a reading of exactly the text given (no leading blanks or '+', no hex),
// as std::to_chars and std::from_chars do. Where the C++ library lacks their floating-point forms
// (the browser build's), the portable forms below stand in with the same results.
#pragma once

#include <charconv>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

namespace detail {
// The stand-ins, built everywhere so the desktop's tests hold them to the library's results.
std::to_chars_result PortableToChars(char* first, char* last, double value, bool asFloat);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value, bool asFloat);
}  // namespace detail

}  // namespace engine
