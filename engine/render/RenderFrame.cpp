#include "engine/render/RenderFrame.h"

namespace engine {

void RenderFrame::Clear() {
    // The lists move into the fresh frame empty but with their capacity, so a steady frame allocates
    // nothing.
    RenderFrame fresh;
    fresh.items = std::move(items);
    fresh.dynamicVertices = std::move(dynamicVertices);
    fresh.dynamicIndices = std::move(dynamicIndices);
    fresh.items.clear();
    fresh.dynamicVertices.clear();
    fresh.dynamicIndices.clear();
    *this = std::move(fresh);
}

}  // namespace engine
