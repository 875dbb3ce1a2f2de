// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks). Decoding is strict: a length that
// is not a multiple of four, a character outside the alphabet, misplaced padding or non-zero unused
// bits all fail instead of giving bytes that were never encoded. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

class Base64 {
public:
    static std::string Encode(ByteView bytes);
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine
