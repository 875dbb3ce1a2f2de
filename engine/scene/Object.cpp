#include "engine/scene/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Slots are never reused, so ids order objects by creation: anything sorted by id (physics pairs,
// rebuild order) comes out the same in every run of the same seed, even within one process. A slot
// costs 16 bytes, a few megabytes over a long session.
std::vector<Slot> slots(1);  // slot 0 is never used
std::size_t live = 0;
}  // namespace

Object::Object() {
    const auto index = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
    slots[index].object = this;
    id_ = {index, slots[index].generation};
    ++live;
}

Object::~Object() {
    Slot& s = slots[id_.index];
    s.object = nullptr;
    ++s.generation;
    --live;
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return live; }

}  // namespace engine
