// Keeps every name readable when contestants crowd together: pointers gathered on one edge are
// spread out, names near a side of the view are kept inside it, and names that would overlap
// another name or a pointer are pushed upwards, lowest first. Positions are the elements' centres.
// Each element is set against only those across from it, found in a list sorted by x, so a crowd
// costs n log n plus the overlaps there are. Storage is kept across frames.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

class NameDeclutter {
public:
    // Places `pointers` and then `names` (elements in view, as the HUD holds them) on a view
    // `width` wide.
    void Place(const std::vector<engine::RectTransform*>& pointers, const std::vector<engine::RectTransform*>& names, float width);

private:
    struct Label {
        engine::RectTransform* element;
        engine::Vec3 position;
        float width, height;
    };
    // A list in rising height (lowest first), with its order by x and its widest element.
    struct Labels {
        std::vector<Label> items;
        std::vector<std::size_t> byX;
        float widest = 0;
    };

    static void Gather(const std::vector<engine::RectTransform*>& elements, Labels& out);
    static void SortByX(Labels& labels);
    // Indices of the first `count` of `labels` whose box overlaps `item`'s across, in list order.
    static void Across(const Label& item, const Labels& labels, std::size_t count, std::vector<std::size_t>& out);
    // Moves `item` up until it clears every one of `obstacles` named in `across`; true if it moved.
    // Items only ever move up, so repeating this ends.
    static bool PushUpPast(Label& item, const Labels& obstacles, const std::vector<std::size_t>& across);

    Labels pointers_, names_;
    std::vector<std::size_t> across_;
};
