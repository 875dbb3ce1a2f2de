// RAII handle to something that can be ended: a subscription, a pending timer, a running sequence.
// Ending happens once, on Dispose() or destruction, whichever comes first.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    ~Subscription() { Dispose(); }
    Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose_ = std::exchange(other.dispose_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Dispose() {
        if (auto d = std::exchange(dispose_, nullptr)) d();
    }
    bool active() const { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
};

// Several subscriptions ended together; components keep one that ends with them.
class SubscriptionBag {
public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    SubscriptionBag& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    // Ends in reverse order of adding.
    void Clear() {
        while (!items_.empty()) {
            Subscription last = std::move(items_.back());
            items_.pop_back();
        }
    }
    std::size_t size() const { return items_.size(); }
    ~SubscriptionBag() { Clear(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace engine
