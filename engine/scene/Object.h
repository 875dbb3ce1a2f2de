// Base of everything a WeakRef can point at: game objects and components. Each object owns a slot
// in a registry; slots are reused once their object is deleted, so the registry stays as large as
// the most objects alive at once. An id's generation is the object's creation sequence, unique for
// the whole run: a stale reference never matches a newer object in its old slot, and ordering ids
// by generation orders objects by creation, which replays identically for one seed, even within
// one process where slots are handed out differently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // the creation sequence; 0 never names a live object
    bool operator==(const ObjectId&) const = default;
    // Creation order (ids of objects alive at once never share a generation).
    bool CreatedBefore(const ObjectId& other) const { return generation < other.generation; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // True from the moment destruction is requested until the object is deleted.
    bool destroying() const { return destroying_; }

    // The live object registered under `id`, or nullptr.
    static Object* Find(ObjectId id);
    static std::size_t liveCount();
    // Slots in the registry, live or free: the most objects that were ever alive at once.
    static std::size_t slotCount();

protected:
    friend class Scene;
    // Takes a new id in the same slot, as a newly created object would: references to the old id
    // read empty from now on.
    void Reissue();
    bool destroying_ = false;

private:
    ObjectId id_;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
// The registry, by slot index (slot 0 is never used); read inline by Find, which the physics sync
// calls for every record each step.
extern std::vector<ObjectSlot> objectSlots;
}  // namespace detail

inline Object* Object::Find(ObjectId id) {
    if (id.generation == 0 || id.index >= detail::objectSlots.size()) return nullptr;
    const detail::ObjectSlot& s = detail::objectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
