#include "engine/scene/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
std::vector<Slot> slots(1);  // slot 0 is never used
std::vector<std::uint32_t> freeSlots;
std::size_t live = 0;
}  // namespace

Object::Object() {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
    ++live;
}

Object::~Object() {
    Slot& s = slots[id_.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeSlots.push_back(id_.index);
    --live;
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return live; }

}  // namespace engine
