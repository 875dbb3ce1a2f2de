// PBKDF2 with HMAC-SHA1 (RFC 2898): derives key material from a password and a salt. Any thread.
#pragma once

#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

class Pbkdf2 {
public:
    // One continuous derivation of `length` bytes.
    static Bytes DeriveHmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);
    // Sets the cipher library up now, on this thread, before derivations start on worker threads: the
    // library's first look-ups of the digest and the derivation race when two threads make them at once,
    // and its clean-up at exit then runs after the static objects made later (one that waits for those
    // workers must be made after this).
    static void InitialiseLibrary();
};

}  // namespace engine
