/*
 * Checks Base64, PBKDF2 and AES-256-CBC against published vectors, then against the edges those
 * vectors leave open: padding, lengths and malformed input. Expected bytes are written as hex
 * text, which the two helpers convert in either direction. Decoders return an optional, so a
 * refusal shows as an empty result and differs from a valid but empty output.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"

using namespace engine;

namespace {

// Writes the high four bits first, so the byte 0xAF becomes "af", in lower case like the expected
// strings.
std::string Hex(ByteView bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reads two digits per byte. An odd last digit is dropped, so "abc" gives the single byte 0xAB,
// and std::stoi throws on a pair that does not start with a number.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},   {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(AsBytes(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // Lengths go 0, 37, 74 and so on up to 222. As 37 leaves 1 when divided by 3, they cycle
    // through the three padding shapes: none, two signs, one sign.
    for (std::size_t n = 0; n <= all.size(); n += 37) {
        ByteView part(all.data(), n);
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), Bytes(part.begin(), part.end()));
    }
}

TEST(Base64, RejectsWhatItNeverWrites) {
    // Besides wrong lengths and foreign characters, this covers spare bits that are not zero:
    // "Zg==" is the encoding of "f", while "Zh==" would give the same byte with a stray low bit
    // set.
    for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zh==", "Zm9=", "Zm=v", "Zg==Zg==", "Zm9v\n", "Zm 9v",
                            "-_8=", "Zm9v!A==", "\xC3\xA9\xC3\xA9"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << "accepted \"" << bad << "\"";
    }
}

TEST(Pbkdf2, MatchesTheRfc6070Vectors) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        std::size_t length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Pbkdf2::DeriveHmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length)), c.hex);
}

TEST(Pbkdf2, ALongerDerivationExtendsTheShorterOne) {
    // Key and IV come from one 48-byte stream, not from two derivations.
    Bytes key = Pbkdf2::DeriveHmacSha1(AsBytes("pass"), AsBytes("saltsalt"), 1000, 32);
    // SHA-1 yields 20 bytes per block, so 32 bytes take two blocks and 48 take three. The first 32
    // must not depend on the length asked for.
    Bytes both = Pbkdf2::DeriveHmacSha1(AsBytes("pass"), AsBytes("saltsalt"), 1000, 48);
    EXPECT_EQ(Bytes(both.begin(), both.begin() + 32), key);
}

class Aes : public ::testing::Test {
protected:
    // NIST SP 800-38A, F.2.5 (CBC-AES256).
    Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    // Key material is the 32 key bytes followed by the 16 IV bytes. Members are initialised in
    // declaration order, so key and iv must stay above cipher.
    Aes256Cbc cipher = Aes256Cbc::FromKeyMaterial([this] {
        Bytes material = key;
        material.insert(material.end(), iv.begin(), iv.end());
        return material;
    }());
};

TEST_F(Aes, MatchesTheNistVectorAndPadsAWholeBlock) {
    Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    Bytes out = cipher.Encrypt(plain);
    ASSERT_EQ(out.size(), 48u) << "two blocks of data and one of PKCS#7 padding";
    // Only the first 32 bytes are in the published vector; the third block is the encrypted
    // padding.
    EXPECT_EQ(Hex(ByteView(out).first(32)), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    EXPECT_EQ(cipher.Decrypt(out), plain);
}

TEST_F(Aes, CipherLengthIsTheNextWholeBlock) {
    // Padding adds 1 to 16 bytes: 15 grows to 16, but 16 grows to 32.
    for (auto [n, expected] : {std::pair<std::size_t, std::size_t>{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}}) {
        Bytes plain(n, 'x');
        Bytes out = cipher.Encrypt(plain);
        EXPECT_EQ(out.size(), expected) << n;
        EXPECT_EQ(cipher.Decrypt(out), plain);
    }
}

TEST_F(Aes, DecryptRefusesBrokenInput) {
    Bytes good = cipher.Encrypt(AsBytes("some record text"));
    EXPECT_FALSE(cipher.Decrypt(Bytes{}).has_value());
    EXPECT_FALSE(cipher.Decrypt(Bytes(good.begin(), good.end() - 1)).has_value()) << "not whole blocks";
    // 48 bytes is the right size for key and IV, so the refusal comes from decrypting and not from
    // the key's length.
    Bytes otherKey(48, 7);
    EXPECT_FALSE(Aes256Cbc::FromKeyMaterial(otherKey).Decrypt(good).has_value()) << "padding garbled by a wrong key";
}

}  // namespace
