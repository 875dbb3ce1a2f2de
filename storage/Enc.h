// The one cipher of stored data: AES-256-CBC with PKCS#7, key and IV derived once from a pass phrase
// and a salt (PBKDF2-HMAC-SHA1, 1000 iterations, bytes 0..31 key, 32..47 IV), text in and standard
// Base64 out. Equal plain texts give equal cipher texts, which lookups by encrypted key rely on.
// The derivation is slow on purpose; PrepareKey starts it early on a worker thread. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Aes256Cbc.h"

class Enc {
public:
    // Takes the key material PrepareKey started for the same pass phrase and salt (waiting for it
    // if need be), else derives it now.
    Enc(std::string_view passPhrase, std::string_view salt);

    // Starts deriving the key material for `passPhrase` and `salt` on a worker thread, for the next
    // Enc made with them; a derivation already pending for them is left as it is.
    static void PrepareKey(std::string_view passPhrase, std::string_view salt);

    // UTF-8 bytes → AES → Base64 ('=' padded, no line breaks).
    std::string EncryptString(std::string_view plainText) const;
    // None when the text is not strict Base64 of whole blocks with valid padding.
    std::optional<std::string> DecryptString(std::string_view cipherText) const;

private:
    engine::Aes256Cbc aes;
};
