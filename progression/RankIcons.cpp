#include "progression/RankIcons.h"

#include <algorithm>

engine::Sprite RankIcons::GetImageFromIdx(int rank) const {
    if (rankIcons.empty()) return {};
    const int last = static_cast<int>(rankIcons.size()) - 1;
    return rankIcons[static_cast<std::size_t>(std::clamp(rank, 0, last))];
}
