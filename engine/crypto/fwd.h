// Forward declarations of engine/crypto.
#pragma once

namespace engine {
class Aes256Cbc;
class Base64;
class Pbkdf2;
}  // namespace engine
