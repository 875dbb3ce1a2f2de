/*
 * Reads and writes the encrypted save formats with OpenSSL directly, so tests can check files on
 * disk without going through the storage code's own cipher. The constructor derives the key and
 * the initialisation vector, which Encrypt and Decrypt then share unchanged. The two static
 * readers each build a decoder from the cipher settings, load a file, decrypt it and parse the
 * JSON. A missing file, a failed decryption or invalid JSON gives an empty optional.
 */
#include "tests/progression/IndependentDecoder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "storage/CipherSettings.h"

namespace progression_test {

// One derivation yields 48 bytes: 32 for the AES-256 key and 16 for the vector. Both depend on the
// pass phrase and salt alone, so equal plain texts encrypt to equal texts, which PreferenceRecord
// relies on.
IndependentDecoder::IndependentDecoder(std::string_view passPhrase, std::string_view salt) {
    unsigned char derived[48];
    PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                           reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 1000,
                           sizeof derived, derived);
    std::copy(derived, derived + 32, key);
    std::copy(derived + 32, derived + 48, iv);
}

std::string IndependentDecoder::Encrypt(std::string_view plain) const {
    // Padding adds between 1 and 16 bytes, which the extra 32 leave room for.
    std::vector<unsigned char> out(plain.size() + 32);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    // The extra byte takes the terminating zero that EVP_EncodeBlock writes but does not count.
    // For 16 bytes the buffer is 25 long and the text 24.
    std::string b64(4 * ((n + tail + 2) / 3) + 1, '\0');
    const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), out.data(), n + tail);
    b64.resize(static_cast<std::size_t>(len));
    return b64;
}

std::optional<std::string> IndependentDecoder::Decrypt(std::string_view base64) const {
    // Base64 comes in groups of four; ruling out empty input also keeps the look at the last two
    // characters within range.
    if (base64.empty() || base64.size() % 4) return std::nullopt;
    std::vector<unsigned char> raw(base64.size());
    int len = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
    if (len < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding characters as decoded bytes: 24 characters ending in two
    // equals signs report 18, and the cipher text is 16.
    len -= static_cast<int>(std::count(base64.end() - 2, base64.end(), '='));
    std::string plain(static_cast<std::size_t>(len) + 16, '\0');
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    bool ok = EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n, raw.data(), len) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail) == 1;
    // Freed before the result is looked at, so a failed decryption does not leak the context.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    plain.resize(static_cast<std::size_t>(n + tail));
    return plain;
}

namespace {
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

std::optional<nlohmann::ordered_json> IndependentDecoder::PreferenceRecord(const std::filesystem::path& dataDir,
                                                                           std::string_view logicalKey) {
    const IndependentDecoder prefs(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    auto file = ReadFile(dataDir / "prefs.json");
    if (!file) return std::nullopt;
    auto all = nlohmann::ordered_json::parse(*file, nullptr, false);
    // The file's keys are encrypted too, so the logical key is encrypted to find its entry.
    // Unparsable JSON holds no entry and ends here as well.
    auto it = all.find(prefs.Encrypt(logicalKey));
    if (it == all.end() || !it->is_string()) return std::nullopt;
    auto plain = prefs.Decrypt(it->get<std::string>());
    if (!plain) return std::nullopt;
    auto record = nlohmann::ordered_json::parse(*plain, nullptr, false);
    if (record.is_discarded()) return std::nullopt;
    return record;
}

std::optional<nlohmann::ordered_json> IndependentDecoder::StoreFile(const std::filesystem::path& dataDir,
                                                                    std::string_view name) {
    const std::string directory(CipherSettings::kDefaultStorageDirectory);
    // The storage directory's name serves as the salt, so renaming the directory also changes the
    // key.
    const IndependentDecoder storage(CipherSettings::kObjectStoragePassPhrase, directory);
    auto file = ReadFile(dataDir / directory / std::string(name));
    if (!file) return std::nullopt;
    auto plain = storage.Decrypt(*file);
    if (!plain) return std::nullopt;
    auto record = nlohmann::ordered_json::parse(*plain, nullptr, false);
    if (record.is_discarded()) return std::nullopt;
    return record;
}

}  // namespace progression_test
