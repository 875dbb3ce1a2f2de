// A non-owning reference to a game object or component that reads as empty once its target has
// been deleted: an object slot plus a generation, never a bare pointer across frames.
#pragma once

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : id_(target ? target->id() : ObjectId{}) {}
    WeakRef(T& target) : id_(target.id()) {}

    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const WeakRef& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { id_ = {}; }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace engine
