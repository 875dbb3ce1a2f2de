/*
 * Turns the pass phrase and salt into one AES key and IV at construction; both text methods then
 * only combine that cipher with Base64, in opposite orders.
 */
#include "storage/Enc.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"

namespace {
// Part of the key derivation: another count gives another key and IV, and stored texts no longer
// decrypt.
constexpr int kIterations = 1000;
}

Enc::Enc(std::string_view passPhrase, std::string_view salt)
    : aes(engine::Aes256Cbc::FromKeyMaterial(engine::Pbkdf2::DeriveHmacSha1(
          engine::AsBytes(passPhrase), engine::AsBytes(salt), kIterations,
          engine::Aes256Cbc::kKeySize + engine::Aes256Cbc::kBlockSize))) {}

std::string Enc::EncryptString(std::string_view plainText) const {
    return engine::Base64::Encode(aes.Encrypt(engine::AsBytes(plainText)));
}

std::optional<std::string> Enc::DecryptString(std::string_view cipherText) const {
    auto bytes = engine::Base64::Decode(cipherText);
    if (!bytes) return std::nullopt;
    auto plain = aes.Decrypt(*bytes);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}
