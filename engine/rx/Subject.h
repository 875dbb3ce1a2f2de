// Multicast event streams. Delivery is synchronous, on the publishing (main) thread, in
// subscription order. A delivery walks the subscribers present when it began: one subscribed during
// it is first called by the next publish; one unsubscribed during it is skipped from then on.
// Publishing again from inside a delivery nests (the inner delivery completes first).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine {

// The payload of streams that carry none.
struct Unit {
    bool operator==(const Unit&) const = default;
};

namespace detail {
// Adapts a callable taking (const T&) or () to an observer of T.
template <class T, class F>
std::function<void(const T&)> MakeObserver(F&& f) {
    if constexpr (std::is_invocable_v<F&, const T&>) {
        return std::function<void(const T&)>(std::forward<F>(f));
    } else {
        static_assert(std::is_invocable_v<F&>, "observer must take (const T&) or ()");
        return [g = std::forward<F>(f)](const T&) mutable { g(); };
    }
}
}  // namespace detail

// A stream that can be subscribed to: a subject's read-only face or an operator's output.
template <class T = Unit>
class Observable {
public:
    using Observer = std::function<void(const T&)>;
    using SubscribeFn = std::function<Subscription(Observer)>;

    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    template <class F>
    [[nodiscard]] Subscription Subscribe(F&& f) const {
        return subscribe_(detail::MakeObserver<T>(std::forward<F>(f)));
    }

private:
    SubscribeFn subscribe_;
};

template <class T = Unit>
class Subject {
public:
    Subject() : core_(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    template <class F>
    [[nodiscard]] Subscription Subscribe(F&& f) {
        return SubscribeObserver(detail::MakeObserver<T>(std::forward<F>(f)));
    }

    Observable<T> AsObservable() {
        return Observable<T>([core = core_](typename Observable<T>::Observer o) { return Add(core, std::move(o)); });
    }

    void OnNext(const T& value) {
        std::shared_ptr<Core> core = core_;  // a subscriber may destroy this subject
        ++core->depth;
        for (std::size_t i = 0, n = core->nodes.size(); i < n; ++i) {
            Node* node = core->nodes[i].get();
            if (node->alive) node->fn(value);
        }
        if (--core->depth == 0 && core->dirty) Compact(*core);
    }
    void OnNext()
        requires std::same_as<T, Unit>
    {
        OnNext(Unit{});
    }

    // Ends every subscription, as destroying the subject would.
    void Clear() {
        for (auto& n : core_->nodes) n->alive = false;
        if (core_->depth == 0)
            Compact(*core_);
        else
            core_->dirty = true;
    }

    bool HasObservers() const {
        for (auto& n : core_->nodes)
            if (n->alive) return true;
        return false;
    }

private:
    struct Node {
        std::function<void(const T&)> fn;
        bool alive = true;
    };
    struct Core {
        std::vector<std::shared_ptr<Node>> nodes;
        int depth = 0;
        bool dirty = false;
    };

    Subscription SubscribeObserver(std::function<void(const T&)> fn) { return Add(core_, std::move(fn)); }

    static Subscription Add(const std::shared_ptr<Core>& core, std::function<void(const T&)> fn) {
        auto node = std::make_shared<Node>(Node{std::move(fn)});
        core->nodes.push_back(node);
        return Subscription([weakCore = std::weak_ptr<Core>(core), weakNode = std::weak_ptr<Node>(node)] {
            auto n = weakNode.lock();
            auto c = weakCore.lock();
            if (!n || !c) return;
            n->alive = false;
            if (c->depth == 0)
                Compact(*c);
            else
                c->dirty = true;
        });
    }

    static void Compact(Core& core) {
        std::erase_if(core.nodes, [](const std::shared_ptr<Node>& n) { return !n->alive; });
        core.dirty = false;
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
