// How a rank shows on the screens: its icon from the scene's RankIcons, or, where they hold no
// icons, a badge tinted by the rank's tier of five ranks, drawn in code.
#pragma once

#include <array>
#include <cstddef>

#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"
#include "progression/RankIcons.h"

namespace screens {

struct RankBadge {
    static engine::Color TierColor(int rank) {
        static constexpr std::array<engine::Color, 9> tiers{{{0.8f, 0.5f, 0.25f, 1},
                                                             {0.78f, 0.82f, 0.88f, 1},
                                                             {1.0f, 0.8f, 0.2f, 1},
                                                             {0.3f, 0.85f, 0.55f, 1},
                                                             {0.35f, 0.7f, 1.0f, 1},
                                                             {0.7f, 0.45f, 1.0f, 1},
                                                             {0.95f, 0.3f, 0.35f, 1},
                                                             {0.25f, 0.25f, 0.32f, 1},
                                                             {1, 1, 1, 1}}};
        const int tier = rank < 0 ? 0 : rank / 5;
        return tiers[static_cast<std::size_t>(tier < 9 ? tier : 8)];
    }
    static void Apply(const RankIcons& icons, engine::Image& image, int rank) {
        if (icons.HasIcons()) {
            image.sprite = icons.GetImageFromIdx(rank);
            image.color = {1, 1, 1, 1};
            return;
        }
        image.sprite = engine::SpriteFactory::Get("badge");
        image.color = TierColor(rank);
    }
};

}  // namespace screens
