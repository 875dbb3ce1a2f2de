/*
 * Converts between UTF-8 and code points without failing on bad input. Next is the single decoder
 * behind decoding, counting and popping, so the three agree on what one character is, malformed
 * bytes included. It consumes at least one byte per call, which guarantees that the loops over it
 * end.
 */
#include "engine/ui/detail/Utf8.h"

#include <algorithm>

namespace engine::detail {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and advances `i` past it.
char32_t Next(std::string_view s, std::size_t& i) {
    // The caller must ensure that i is inside the text.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded afresh: C3 41 gives U+FFFD and then
        // 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The whole sequence has been consumed by now, so an overlong C0 80 yields one U+FFFD, not
    // two.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so the byte count bounds the output length; reserving
    // double leaves room for longer texts later.
    if (out.capacity() < text.size()) out.reserve(std::max<std::size_t>(16, text.size() * 2));
    for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    for (char32_t c : codePoints) {
        // Replaced before the length is chosen, so an invalid value is written as the three bytes
        // of U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::size_t CountCodePoints(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) Next(text, i);
    return n;
}

void PopCodePoint(std::string& text) {
    if (text.empty()) return;
    // Step back over continuation bytes to the lead byte, but never more than a sequence's length.
    std::size_t i = text.size() - 1;
    // Three steps suffice for a four-byte sequence, and the i > 0 test stops text made only of
    // continuation bytes from running off the front.
    for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) --i;
    std::size_t probe = i;
    // Decoding from the lead shows whether it reaches the end. For 'a' E2 82 AC, i is 1 and probe
    // ends at 4, so three bytes go; for C3 A9 80, probe stops at 2 and only the 80 goes.
    Next(text, probe);
    // A lead byte that does not own the tail (malformed) loses only the last byte.
    text.erase(probe == text.size() ? i : text.size() - 1);
}

}  // namespace engine::detail
