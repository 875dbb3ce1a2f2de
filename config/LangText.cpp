/*
 * Translates a text component in Awake, then applies the shared font and the layout entry for the
 * current language. The font is loaded by the first instance that needs it and reused by later
 * ones.
 */
#include "config/LangText.h"

#include "config/Lang.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
std::shared_ptr<engine::Font> shared;
std::shared_ptr<const Lang> source;
}  // namespace

const std::shared_ptr<engine::Font>& LangText::sharedFont() { return shared; }

void LangText::UseLang(std::shared_ptr<const Lang> lang) {
    source = std::move(lang);
    // Awake applies the font whenever one is loaded, so a font kept from another language would
    // also appear on Chinese texts.
    shared.reset();
}

const Lang& LangText::Source() { return source ? *source : Lang::Instance(); }

void LangText::Awake() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    const Lang& lang = Source();
    if (!shared && lang.code() != "cn") shared = engine::Font::FromResources(replacementFontName);
    // The scene's text is itself the lookup key, so it must still be the source wording here.
    text->text = lang.translate(text->text);
    if (shared) text->SetFont(shared);
    for (const LangTextConfig& config : langConfigs) {
        if (config.langName != lang.code()) continue;
        text->resizeTextForBestFit = config.bestFit;
        if (config.fontSize != 0) text->fontSize = config.fontSize;
        if (config.height != 0)
            if (engine::RectTransform* rect = text->rectTransform())
                rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, static_cast<float>(config.height));
        break;
    }
}
