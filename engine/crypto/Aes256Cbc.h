// AES with a 256-bit key in CBC mode with PKCS#7 padding, over a key and IV fixed for the life of the
// object (so equal plain texts give equal cipher texts). Any thread; one object is not shared
// between threads.
#pragma once

#include <array>
#include <optional>

#include "engine/crypto/Bytes.h"

namespace engine {

class Aes256Cbc {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kBlockSize = 16;
    using Key = std::array<std::uint8_t, kKeySize>;
    using Iv = std::array<std::uint8_t, kBlockSize>;

    Aes256Cbc(const Key& key, const Iv& iv) : key_(key), iv_(iv) {}
    // Key from bytes 0..31 and IV from bytes 32..47 of `material` (at least 48 bytes).
    static Aes256Cbc FromKeyMaterial(ByteView material);

    // Always whole blocks: a plain text of n bytes gives (n / 16 + 1) * 16 bytes.
    Bytes Encrypt(ByteView plain) const;
    // None when the length is not whole blocks or the padding is wrong.
    std::optional<Bytes> Decrypt(ByteView cipher) const;

private:
    std::optional<Bytes> Run(ByteView input, bool encrypt) const;

    Key key_;
    Iv iv_;
};

}  // namespace engine
