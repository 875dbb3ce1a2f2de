// The layouts of every screen, as data: where each element sits, its size, text, sprite and
// colour, its keyboard place. The screens' behaviour lives in screens/; change a layout here to
// move or restyle a screen without touching its behaviour.
#pragma once

#include "screens/ScreenLayout.h"

namespace content::layouts {

screens::NodeDef InGame();
screens::NodeDef NameLabel();
screens::NodeDef Pointer();
screens::NodeDef Matching();
screens::NodeDef MatchingRow();
screens::NodeDef CountDown();
screens::NodeDef Title();
screens::NodeDef Tutorial();
screens::NodeDef TrySkinOffer();
screens::NodeDef Success();
screens::NodeDef Result();
screens::NodeDef OrderRow();
screens::NodeDef Star();
screens::NodeDef Roulette();
screens::NodeDef Setting();
screens::NodeDef RankUp();
screens::NodeDef NewSkin();
screens::NodeDef Tournament();
screens::NodeDef TournamentLevel();
// The prize shown above the top level: the skin's figure or the experience, and its title.
screens::NodeDef TournamentPrize();
screens::NodeDef Skin();
screens::NodeDef SkinItem();
screens::NodeDef ColorButton();
screens::NodeDef Message();
screens::NodeDef Pause();
screens::NodeDef Debug();

}  // namespace content::layouts
