/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface. Both directions share Run,
 * which reports failure as an empty optional. Encrypt turns that into an exception, while Decrypt
 * passes it on, since bad input is an expected outcome there.
 */
#include "engine/crypto/Aes256Cbc.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace engine {

// Bytes after the first 48 are ignored.
Aes256Cbc Aes256Cbc::FromKeyMaterial(ByteView material) {
    if (material.size() < kKeySize + kBlockSize) throw std::invalid_argument("AES key material needs 48 bytes");
    Key key;
    Iv iv;
    std::copy_n(material.begin(), kKeySize, key.begin());
    std::copy_n(material.begin() + kKeySize, kBlockSize, iv.begin());
    return Aes256Cbc(key, iv);
}

Bytes Aes256Cbc::Encrypt(ByteView plain) const {
    auto out = Run(plain, true);
    if (!out) throw std::runtime_error("AES-256-CBC encryption failed");
    return *std::move(out);
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView cipher) const {
    // Padding adds at least one byte, so even an empty plain text encrypts to one block and an
    // empty cipher text cannot be valid.
    if (cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
    return Run(cipher, false);
}

std::optional<Bytes> Aes256Cbc::Run(ByteView input, bool encrypt) const {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Leaves room for the padding block: 16 bytes in give 32 out. The resize below trims the
    // buffer to what was written.
    Bytes out(input.size() + kBlockSize);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace engine
