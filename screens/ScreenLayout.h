// A screen's layout as data: a tree of element definitions (what each element is, where it sits,
// what it says and looks like) that ScreenBuilder turns into widgets. Behaviour never lives here;
// a designer moves a button by changing its anchor or position. Elements whose name is one of a
// component's fields are bound to that field; `focus` gives a button its place in the screen's
// keyboard order and `back` makes it the one Escape presses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLayout.h"

namespace screens {

enum class NodeKind {
    Group,   // a bare element (a container)
    Image,   // a sprite or plain colour; sliced when the sprite has a border
    Text,    // a translated text
    Button,  // an EffectButton: body, cap, optional icon and label
    Toggle,  // an EffectButtonToggle with on / off contents
    Field,   // a one-line text input
    Scroll,  // a snapping horizontal scroll view; its first child is the row of items
};

struct NodeDef {
    std::string name{};
    NodeKind kind = NodeKind::Group;
    engine::Vec2 anchor{0.5f, 0.5f};
    // Upper anchor when the element spans part of its parent; (-1, -1): same as `anchor`.
    engine::Vec2 anchorMax{-1, -1};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
    std::string sprite{};// SpriteFactory name; empty: a plain colour (or no image for groups)
    engine::Color color{1, 1, 1, 1};
    // Images: how a gauge shows its amount (None: the image is always drawn whole).
    engine::Image::FillMethod fill = engine::Image::FillMethod::None;
    std::string text{};  // Chinese source text, translated when built
    int fontSize = 48;
    bool fit = false;    // texts: one line, shrunk to at least three quarters of fontSize to fit
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    std::string icon{};  // buttons: an icon sprite beside (or instead of) the label, named <name>Icon
    int focus = -1;      // place in the keyboard order; -1: not focusable
    bool back = false;   // Escape presses this button
    bool hidden = false; // built inactive
    bool focusScope = false;   // the subtree keeps its own keyboard order (a popup over the screen)
    bool passThrough = false;  // presses go through the subtree to what lies beneath (the game)
    std::vector<NodeDef> children{};
};

}  // namespace screens
