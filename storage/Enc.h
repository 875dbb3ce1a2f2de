// The one cipher of stored data: AES-256-CBC with PKCS#7, key and IV derived once from a pass phrase
// and a salt (PBKDF2-HMAC-SHA1, 1000 iterations, bytes 0..31 key, 32..47 IV), text in and standard
// Base64 out. Equal plain texts give equal cipher texts, which lookups by encrypted key rely on.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Aes256Cbc.h"

class Enc {
public:
    Enc(std::string_view passPhrase, std::string_view salt);

    // UTF-8 bytes → AES → Base64 ('=' padded, no line breaks).
    std::string EncryptString(std::string_view plainText) const;
    // None when the text is not strict Base64 of whole blocks with valid padding.
    std::optional<std::string> DecryptString(std::string_view cipherText) const;

private:
    engine::Aes256Cbc aes;
};
