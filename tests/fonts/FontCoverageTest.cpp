// The fonts shipped in the resources hold every character the language tables and the player-name
// lists can show; scripts/make-fonts makes them again when a text gains a character.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/LangText.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"

namespace {

// The code points of UTF-8 text (the tables are checked to be UTF-8 when they are read).
std::u32string Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

TEST(ShippedFonts, HoldEveryCharacterOfEveryLanguageTableAndNameList) {
    const auto regular = engine::Font::Default();
    const auto replacement = engine::Font::FromResources(LangText::replacementFontName);
    ASSERT_TRUE(regular && replacement);
    int checked = 0;
    for (const char* code : {"cn", "en", "ja", "ko", "es", "pt", "ru"}) {
        for (const std::string folder : {"Lang/", "Lang/name/"}) {
            const auto text = engine::Resources::Load(folder + code);
            ASSERT_TRUE(text) << folder << code;
            for (char32_t c : Decode(*text)) {
                if (c < 0x20) continue;  // line breaks of the file itself
                ++checked;
                EXPECT_TRUE(regular->HasGlyph(c)) << folder << code << ": U+" << std::hex << static_cast<std::uint32_t>(c);
                EXPECT_TRUE(replacement->HasGlyph(c)) << folder << code << ": U+" << std::hex << static_cast<std::uint32_t>(c);
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
