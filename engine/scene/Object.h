// Base of everything a WeakRef can point at: game objects and components. Each object owns a slot
// in a registry; the slot's generation changes when the object is deleted, so stale references read
// as empty instead of dangling. Slots are never reused: ids grow in creation order.
#pragma once

#include <cstdint>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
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

protected:
    friend class Scene;
    bool destroying_ = false;

private:
    ObjectId id_;
};

}  // namespace engine
