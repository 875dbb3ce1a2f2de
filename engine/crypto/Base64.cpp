/*
 * Converts bytes to Base64 text and back by passing 24-bit groups through one integer: three bytes
 * on one side, four six-bit digits on the other. Encoding reads the alphabet by index, and
 * decoding uses a reverse table built from the same string at compile time, so the two cannot
 * disagree. Only the final group may be short, and both directions treat it specially.
 */
#include "engine/crypto/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Maps a character code to its digit, 0 to 63; codes outside the alphabet, '=' among them, keep
// kInvalid.
constexpr std::array<std::uint8_t, 256> MakeReverse() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}
constexpr std::array<std::uint8_t, 256> kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(ByteView bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left gives two digits and two '='; two bytes give three digits and one. The byte
    // 0x4D becomes 0x4D0000, digits 19 and 16, so "TQ==".
    if (rest > 0) {
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2) v |= bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // The length is a non-zero multiple of four here, so the second last character exists.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - padding : 4;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint8_t d = 0;
            // Padding places add zero bits, so v always fills 24 bits. A '=' elsewhere is looked
            // up like a digit and fails.
            if (k < digits) {
                d = kReverse[static_cast<unsigned char>(text[i + k])];
                if (d == kInvalid) return std::nullopt;
            }
            v = (v << 6) | d;
        }
        // Bits below the last whole byte must be zero, or two texts would decode to the same bytes.
        if ((digits == 2 && (v & 0xFFFF) != 0) || (digits == 3 && (v & 0xFF) != 0)) return std::nullopt;
        // "TQ==" has two digits, v is 0x4D0000, and only the byte 0x4D is written.
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (digits >= 3) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (digits == 4) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

}  // namespace engine
