// A move-only callable wrapper, like std::function but keeping any callable of up to `Capacity`
// bytes inside itself, so storing a small lambda (a few pointers and values) allocates nothing; a
// larger one is moved to the heap. Used where callbacks are made often, mid-frame (tweens).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Holds one callable in a byte buffer and reaches it through a static table of call, move and
// destroy functions, one table per stored type. The constructor builds the callable, or a pointer
// to a heap copy, in the buffer and records the matching table. That table pointer is also the
// full/empty flag: calls, moves and Reset go through it, and null means the buffer holds no
// object. The buffer must have room for at least a pointer, which the heap case stores there.
template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}
    // Excluding InlineFunction itself keeps this template from competing with the move
    // constructor.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        // Captureless lambdas also pass this test, by way of their function pointer, but as empty
        // classes they skip the bool check below. Returning early leaves ops_ null.
        if constexpr (std::is_pointer_v<D> || std::is_constructible_v<bool, const D&>) {
            // An empty std::function or a null function pointer stays empty here too.
            if constexpr (!std::is_class_v<D> || !std::is_empty_v<D>)
                if (!static_cast<bool>(f)) return;
        }
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
        }
        ops_ = &kOps<D>;
    }
    InlineFunction(InlineFunction&& other) noexcept { Take(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        // Without this check, moving onto itself would destroy the callable before taking it.
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Must not be called while empty, as ops_ is used without a test.
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

    void Reset() {
        if (!ops_) return;
        // ops_ is cleared before the destroy call, so a destructor that reaches back here finds
        // the wrapper empty and can't destroy twice.
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(storage_);
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    // A type whose move may throw goes to the heap whatever its size, because the table's move is
    // noexcept. With the default capacity, a 64-byte lambda also goes there.
    template <class D>
    static constexpr bool kInline = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static D& Target(void* storage) {
        // The buffer is declared as bytes, so launder is needed to reach the object that placement
        // new made in it.
        if constexpr (kInline<D>)
            return *std::launder(static_cast<D*>(storage));
        else
            return **std::launder(static_cast<D**>(storage));
    }

    template <class D>
    static constexpr Ops kOps{
        [](void* storage, Args&&... args) -> R { return static_cast<R>(Target<D>(storage)(std::forward<Args>(args)...)); },
        [](void* from, void* to) noexcept {
            // The source object ends here, which is why Take only clears the other's ops_ and
            // doesn't destroy. A heap callable stays where it is; just its pointer changes hands.
            if constexpr (kInline<D>) {
                D& source = Target<D>(from);
                ::new (to) D(std::move(source));
                source.~D();
            } else {
                ::new (to) D*(*std::launder(static_cast<D**>(from)));
            }
        },
        [](void* storage) noexcept {
            if constexpr (kInline<D>)
                Target<D>(storage).~D();
            else
                delete &Target<D>(storage);
        },
    };

    // Expects this wrapper to be empty: anything still stored would be overwritten without its
    // destructor running.
    void Take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    // Mutable so that the const call operator can run callables that change their own state.
    alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
