#include "storage/Enc.h"

#include <algorithm>
#include <future>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"

namespace {
constexpr int kIterations = 1000;

// Where there are no threads (a browser build without them), a prepared derivation runs at the first
// read instead, on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr auto kPreparedLaunch = std::launch::deferred;
#else
constexpr auto kPreparedLaunch = std::launch::async;
#endif

engine::Bytes DeriveKeyMaterial(std::string_view passPhrase, std::string_view salt) {
    return engine::Pbkdf2::DeriveHmacSha1(engine::AsBytes(passPhrase), engine::AsBytes(salt), kIterations,
                                          engine::Aes256Cbc::kKeySize + engine::Aes256Cbc::kBlockSize);
}

struct PreparedKey {
    std::string passPhrase;
    std::string salt;
    std::future<engine::Bytes> material;
};
std::vector<PreparedKey>& Prepared() {
    // The library first: at exit this list goes (waiting for its workers) before the library's clean-up,
    // which would otherwise pull the digests from under a derivation still running.
    static std::vector<PreparedKey> prepared = (engine::Pbkdf2::InitialiseLibrary(), std::vector<PreparedKey>{});
    return prepared;
}

// A prepared derivation's key material is handed over once and not kept.
engine::Bytes TakeOrDeriveKeyMaterial(std::string_view passPhrase, std::string_view salt) {
    auto& prepared = Prepared();
    const auto it = std::find_if(prepared.begin(), prepared.end(),
                                 [&](const PreparedKey& p) { return p.passPhrase == passPhrase && p.salt == salt; });
    if (it == prepared.end()) return DeriveKeyMaterial(passPhrase, salt);
    engine::Bytes material = it->material.get();
    prepared.erase(it);
    return material;
}
}  // namespace

Enc::Enc(std::string_view passPhrase, std::string_view salt)
    : aes(engine::Aes256Cbc::FromKeyMaterial(TakeOrDeriveKeyMaterial(passPhrase, salt))) {}

void Enc::PrepareKey(std::string_view passPhrase, std::string_view salt) {
    auto& prepared = Prepared();
    for (const PreparedKey& p : prepared)
        if (p.passPhrase == passPhrase && p.salt == salt) return;
    std::string phrase(passPhrase), saltText(salt);
    auto material = std::async(kPreparedLaunch, [phrase, saltText] { return DeriveKeyMaterial(phrase, saltText); });
    prepared.push_back({std::move(phrase), std::move(saltText), std::move(material)});
}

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
