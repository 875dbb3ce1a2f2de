// Translates the scene text it sits on when it is created, and adjusts that text's layout for the
// language: the first LangTextConfig naming the language may switch best fit, set the font size and
// the height. Outside Chinese, every LangText text uses one shared replacement font. Acts once, at
// creation; texts changed later by code are translated by that code. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Font;
class Text;
}  // namespace engine
class Lang;

struct LangTextConfig {
    std::string langName;
    bool bestFit = false;
    int fontSize = 0;  // 0 keeps the scene's size
    int height = 0;    // 0 keeps the scene's height
};

class LangText : public engine::Component {
public:
    std::vector<LangTextConfig> langConfigs;

    // The configurations are scene data, given when the component is made: it acts at once.
    explicit LangText(std::vector<LangTextConfig> configs = {}) : langConfigs(std::move(configs)) {
        SetNeeds(NeedsNone);
    }
    void Awake() override;

    // The replacement font, a resource like the default one (as engine::Font::FromResources takes
    // it); it covers the same characters in its Japanese forms.
    static inline std::string replacementFontName = "Fonts/NotoSansCJKjp-Regular.otf";
    // The shared replacement font, once a LangText outside Chinese has loaded it.
    static const std::shared_ptr<engine::Font>& sharedFont();
    // The translation source (default: Lang::Instance()); tests switch languages with it. A null
    // source goes back to the default and forgets the shared font.
    static void UseLang(std::shared_ptr<const Lang> lang);
    // The translation source in use (the one UseLang set, or Lang::Instance()).
    static const Lang& Source();
};
