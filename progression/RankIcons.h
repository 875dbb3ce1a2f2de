// The icon of each of the 45 ranks, configured per scene (drawn by content). The per-scene singleton.
#pragma once

#include <vector>

#include "engine/ui/Sprite.h"
#include "flow/SingletonComponent.h"

class RankIcons : public SingletonComponent<RankIcons> {
public:
    RankIcons() { SetNeeds(NeedsNone); }

    std::vector<engine::Sprite> rankIcons;

    // The icon of `rank`, clamped to the table; an empty sprite when there are no icons.
    engine::Sprite GetImageFromIdx(int rank) const;
};
