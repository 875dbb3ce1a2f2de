#include "engine/scene/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
std::vector<Slot> slots(1);  // slot 0 is never used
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
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    // 2^32 creations would wrap; at a few thousand objects a match that is millions of matches.
    Slot& s = slots[index];
    s.object = this;
    s.generation = ++created;
    id_ = {index, s.generation};
    ++live;
}

Object::~Object() {
    Slot& s = slots[id_.index];
    s.object = nullptr;
    s.generation = 0;
    freeSlots.push_back(id_.index);
    --live;
}

void Object::Reissue() {
    Slot& s = slots[id_.index];
    s.generation = ++created;
    id_.generation = s.generation;
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return live; }
std::size_t Object::slotCount() { return slots.size() - 1; }

}  // namespace engine
