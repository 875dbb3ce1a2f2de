// PBKDF2 with HMAC-SHA1 (RFC 2898): derives key material from a password and a salt. Any thread.
#pragma once

#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

class Pbkdf2 {
public:
    // One continuous derivation of `length` bytes.
    static Bytes DeriveHmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);
};

}  // namespace engine
