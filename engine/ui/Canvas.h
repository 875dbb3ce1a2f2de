// The root of a UI tree: a portrait reference resolution (1080 × 1920 canvas units) scaled to the
// window by a factor between matching its width (0) and its height (1), in the log domain. The
// canvas places its own Transform at the window's centre with that scale, so world positions of
// elements below it are window pixels (origin bottom-left, y up). Ui lays canvases out and draws
// them in order of sortingOrder; within a canvas, later siblings and children are drawn on top.
// Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

// One element of a laid-out canvas, valid until the tree changes (within one pass).
struct UiNode {
    GameObject* object;
    Mat4 world;  // element space to window pixels
    Rect rect;   // element space
    float alpha;
    bool blocksRaycasts;
    std::optional<Rect> clip;  // window pixels
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    // Scales so the whole reference rectangle fits the window (the canvas grows along the other
    // axis) instead of matching by matchWidthOrHeight: screens laid out for a portrait phone then
    // keep their proportions on a wide desktop window.
    bool expand = false;
    int sortingOrder = 0;

    Canvas() { SetNeeds(NeedsNone); }

    // Window pixels per canvas unit for the current Screen size.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vec2 size() const;

    // Centres and scales the canvas on the screen (the first step of Collect), enough for
    // elements placed from world positions.
    void Place();
    // Lays the tree out and appends its active elements in draw order.
    void Collect(std::vector<UiNode>& out);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
