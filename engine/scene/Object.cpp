/*
 * Gives each object a registry slot while it lives, so that Find can turn an id back into a
 * pointer. Freed slots are handed out again last in, first out, while generations come from a
 * counter that is not rewound, even by Reissue.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace engine {

// Starts with one dummy entry, so index 0 goes to no object; slotCount subtracts it.
std::vector<detail::ObjectSlot> detail::objectSlots(1);

namespace {
std::vector<std::uint32_t> freeSlots;
std::uint32_t created = 0;
std::size_t live = 0;
}  // namespace

Object::Object() {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(detail::objectSlots.size());
        detail::objectSlots.emplace_back();
    }
    // 2^32 creations would wrap; at a few thousand objects a match that is millions of matches.
    detail::ObjectSlot& s = detail::objectSlots[index];
    s.object = this;
    s.generation = ++created;
    id_ = {index, s.generation};
    ++live;
}

Object::~Object() {
    detail::ObjectSlot& s = detail::objectSlots[id_.index];
    s.object = nullptr;
    s.generation = 0;
    freeSlots.push_back(id_.index);
    --live;
}

void Object::Reissue() {
    detail::ObjectSlot& s = detail::objectSlots[id_.index];
    s.generation = ++created;
    id_.generation = s.generation;
}

std::size_t Object::liveCount() { return live; }
std::size_t Object::slotCount() { return detail::objectSlots.size() - 1; }

}  // namespace engine
