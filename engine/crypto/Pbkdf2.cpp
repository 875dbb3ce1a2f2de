#include "engine/crypto/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

Bytes Pbkdf2::DeriveHmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length) {
    Bytes out(length);
    // OpenSSL reads a null password pointer as "no password"; an empty span may carry one.
    static const char empty = 0;
    const char* pass = password.empty() ? &empty : reinterpret_cast<const char*>(password.data());
    static const unsigned char emptySalt = 0;
    const unsigned char* saltData = salt.empty() ? &emptySalt : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()), iterations,
                          EVP_sha1(), static_cast<int>(length), out.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA1 failed");
    return out;
}

void Pbkdf2::InitialiseLibrary() {
    if (OPENSSL_init_crypto(0, nullptr) != 1) throw std::runtime_error("the cipher library did not start");
    DeriveHmacSha1({}, {}, 1, 1);  // makes the library's tables of names on this thread
}

}  // namespace engine
