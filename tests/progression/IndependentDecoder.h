// A decoder of the stored files written only from their description, over OpenSSL: AES-256-CBC
// with PKCS#7, key and IV as bytes 0..31 and 32..47 of PBKDF2-HMAC-SHA1 (1000 rounds), standard
// Base64. It shares no code with the game's cipher, so a test reading through it checks the form.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace progression_test {

class IndependentDecoder {
public:
    IndependentDecoder(std::string_view passPhrase, std::string_view salt);
    std::string Encrypt(std::string_view plain) const;
    std::optional<std::string> Decrypt(std::string_view base64) const;

    // The record under a logical key of the encrypted preferences in `dataDir`/prefs.json.
    static std::optional<nlohmann::ordered_json> PreferenceRecord(const std::filesystem::path& dataDir,
                                                                  std::string_view logicalKey);
    // The {"keys","values"} object of key/value store `name` in the default storage of `dataDir`.
    static std::optional<nlohmann::ordered_json> StoreFile(const std::filesystem::path& dataDir, std::string_view name);

private:
    unsigned char key[32];
    unsigned char iv[16];
};

}  // namespace progression_test
