// The build's cipher settings for stored data: the pass phrases and salt of the two ciphers and the
// default storage's directory name (also that storage's salt). Data written with one set of values
// reads back only with the same values, so changing any of them abandons every saved file and
// encrypted preference.
#pragma once

#include <string_view>

namespace CipherSettings {

// Pass phrase of every ObjectStorage: 20 printable ASCII characters.
inline constexpr std::string_view kObjectStoragePassPhrase = "v7#Lq2!sRk9@Tz4&Wm1$";
// Directory name of ObjectStorage::Default under the data directory: 13 letters.
inline constexpr std::string_view kDefaultStorageDirectory = "SnowballStore";
// Pass phrase and salt of the encrypted preferences: 24 letters and digits each.
inline constexpr std::string_view kPrefsPassPhrase = "Hq3Zt8Kp1Vx6Rm9Bw4Nc7Ly2";
inline constexpr std::string_view kPrefsSalt = "s5Dg2Jf8Ua1Ek7Yh4Ob9Wi3X";

static_assert(kObjectStoragePassPhrase.size() == 20);
static_assert(kDefaultStorageDirectory.size() == 13);
static_assert(kPrefsPassPhrase.size() == 24 && kPrefsSalt.size() == 24);

}  // namespace CipherSettings
