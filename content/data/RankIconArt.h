// The 45 rank icons, drawn in code: nine tiers, each its own emblem and colour (bronze shield,
// silver wings, gold star, diamond gem, master laurel, grandmaster twin stars, king crown, car god
// flame, car saint sun), and five grades shown as one to five pips under the emblem. Main thread.
#pragma once

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"

namespace content {

inline constexpr int kRankIconSize = 96;

// RGBA texels of the icon of `rank` (0..44, clamped), rows from the top.
engine::SpriteTexels RankIconTexels(int rank);
inline constexpr int kRankIconCount = 45;

// The icon of `rank` as a sprite of the current texture store; an empty sprite without one
// (headless).
engine::Sprite MakeRankIcon(int rank);

}  // namespace content
