/*
 * Keeps a lazily filled table of rank icons.
 */
#include "progression/RankIcons.h"

#include <algorithm>

void RankIcons::SetIcons(int count, std::function<engine::Sprite(int rank)> draw) {
    draw_ = std::move(draw);
    // Without a draw function the table stays empty, so GetImageFromIdx returns early and never
    // calls an empty draw_.
    icons_.assign(draw_ ? static_cast<std::size_t>(std::max(count, 0)) : 0, std::nullopt);
}

engine::Sprite RankIcons::GetImageFromIdx(int rank) const {
    if (icons_.empty()) return {};
    const int index = std::clamp(rank, 0, static_cast<int>(icons_.size()) - 1);
    std::optional<engine::Sprite>& icon = icons_[static_cast<std::size_t>(index)];
    if (!icon) icon = draw_(index);
    return *icon;
}
