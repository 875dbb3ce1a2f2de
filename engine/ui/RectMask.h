// Clips the drawing and the pointer hits of everything below this element to its rectangle (an
// axis-aligned window rectangle: the bounds of the element as laid out). A scroll view's viewport
// carries one.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
public:
    RectMask() { SetNeeds(NeedsNone); }
};

}  // namespace engine
