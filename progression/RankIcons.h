// The icon of each of the 45 ranks, configured per scene (drawn by content). Each icon is drawn the
// first time it is asked for, so a start that shows no rank draws none. One per scene, made by the
// composition root.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/scene/Component.h"

class RankIcons : public engine::Component {
public:
    RankIcons() { SetNeeds(NeedsNone); }

    // `count` icons, icon `rank` made by `draw(rank)` when first asked for.
    void SetIcons(int count, std::function<engine::Sprite(int rank)> draw);
    bool HasIcons() const { return !icons_.empty(); }

    // The icon of `rank`, clamped to the table; an empty sprite when there are no icons.
    engine::Sprite GetImageFromIdx(int rank) const;

private:
    std::function<engine::Sprite(int)> draw_;
    mutable std::vector<std::optional<engine::Sprite>> icons_;
};
