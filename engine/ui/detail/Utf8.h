// UTF-8 to code points and back for the UI's text handling. Malformed bytes decode to U+FFFD, so
// any string a player or a file supplies can be laid out.
#pragma once

#include <string>
#include <string_view>

namespace engine::detail {

std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, whose storage is reused.
void DecodeUtf8(std::string_view text, std::u32string& out);
std::string EncodeUtf8(std::u32string_view codePoints);
// Number of code points in well-formed or malformed text, counted as DecodeUtf8 would.
std::size_t CountCodePoints(std::string_view text);
// Removes the last code point (a whole multi-byte sequence); no-op on empty text.
void PopCodePoint(std::string& text);

}  // namespace engine::detail
