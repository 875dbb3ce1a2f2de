#include "screens/NameDeclutter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {
// Room beyond the widest pair when looking for neighbours across, so rounding never leaves one out.
constexpr float kSlack = 1.0f;
}  // namespace

void NameDeclutter::Gather(const std::vector<engine::RectTransform*>& elements, Labels& out) {
    out.items.clear();
    for (engine::RectTransform* rt : elements) out.items.push_back({rt, rt->transform().position(), 0, 0});
    std::sort(out.items.begin(), out.items.end(), [](const Label& a, const Label& b) { return a.position.y < b.position.y; });
    out.widest = 0;
    for (Label& label : out.items) {
        // Sizes come from the last layout, which moving an element does not redo.
        const engine::Rect r = label.element->ScreenRect();
        label.width = r.width;
        label.height = r.height;
        out.widest = std::max(out.widest, r.width);
    }
    SortByX(out);
}

void NameDeclutter::SortByX(Labels& labels) {
    labels.byX.resize(labels.items.size());
    for (std::size_t i = 0; i < labels.byX.size(); ++i) labels.byX[i] = i;
    std::sort(labels.byX.begin(), labels.byX.end(),
              [&](std::size_t a, std::size_t b) { return labels.items[a].position.x < labels.items[b].position.x; });
}

void NameDeclutter::Across(const Label& item, const Labels& labels, std::size_t count, std::vector<std::size_t>& out) {
    out.clear();
    const float reach = (item.width + labels.widest) * 0.5f + kSlack;
    const auto x = [&](std::size_t i) { return labels.items[i].position.x; };
    auto it = std::lower_bound(labels.byX.begin(), labels.byX.end(), item.position.x - reach,
                               [&](std::size_t i, float value) { return x(i) < value; });
    for (; it != labels.byX.end() && x(*it) <= item.position.x + reach; ++it) {
        const Label& other = labels.items[*it];
        if (*it < count && std::abs(item.position.x - other.position.x) < (item.width + other.width) * 0.5f) out.push_back(*it);
    }
    std::sort(out.begin(), out.end());
}

bool NameDeclutter::PushUpPast(Label& item, const Labels& obstacles, const std::vector<std::size_t>& across) {
    engine::Vec3 p = item.position;
    bool movedAtAll = false;
    for (bool moved = true; moved; movedAtAll |= moved) {
        moved = false;
        for (std::size_t i : across) {
            const Label& other = obstacles.items[i];
            const float needY = (item.height + other.height) * 0.5f;
            // The small slack keeps a name placed exactly on top of another from counting again.
            if (std::abs(p.y - other.position.y) < needY - 0.01f) {
                p.y = other.position.y + needY;
                moved = true;
            }
        }
    }
    if (movedAtAll) {
        item.element->transform().SetPosition(p);
        item.position = item.element->transform().position();
    }
    return movedAtAll;
}

void NameDeclutter::Place(const std::vector<engine::RectTransform*>& pointers, const std::vector<engine::RectTransform*>& names, float width) {
    Gather(pointers, pointers_);
    for (std::size_t i = 0; i < pointers_.items.size(); ++i) {
        Across(pointers_.items[i], pointers_, i, across_);
        PushUpPast(pointers_.items[i], pointers_, across_);
    }

    // A contestant near the side of the view keeps its whole name on screen.
    Gather(names, names_);
    for (Label& name : names_.items) {
        engine::Vec3 p = name.position;
        const float half = name.width * 0.5f;
        if (p.x < 0 || p.x > width || half * 2 >= width) continue;  // off screen: its pointer shows it
        p.x = std::clamp(p.x, half, width - half);
        name.element->transform().SetPosition(p);
        name.position = name.element->transform().position();
    }
    SortByX(names_);
    for (std::size_t i = 0; i < names_.items.size(); ++i) {
        Label& name = names_.items[i];
        // Looked up afresh after each move: a position set and read back may differ in its last bit.
        for (bool moved = true; moved;) {
            Across(name, pointers_, pointers_.items.size(), across_);
            moved = PushUpPast(name, pointers_, across_);
            Across(name, names_, i, across_);
            moved = PushUpPast(name, names_, across_) || moved;
        }
    }
}
