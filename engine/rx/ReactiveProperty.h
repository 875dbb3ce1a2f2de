// An observable value: a subscriber first receives the current value, then every change.
// Setting an equal value publishes nothing.
#pragma once

#include "engine/rx/Subject.h"

namespace engine {

template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

    const T& Value() const { return value_; }
    operator const T&() const { return value_; }

    void SetValue(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        changed_.OnNext(value_);
    }
    ReactiveProperty& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    // Publishes even when the value did not change.
    void SetValueAndForceNotify(T value) {
        value_ = std::move(value);
        changed_.OnNext(value_);
    }

    template <class F>
    [[nodiscard]] Subscription Subscribe(F&& f) {
        auto observer = detail::MakeObserver<T>(std::forward<F>(f));
        observer(value_);
        return changed_.Subscribe(std::move(observer));
    }

    Observable<T> AsObservable() {
        return Observable<T>([this](typename Observable<T>::Observer o) { return Subscribe(std::move(o)); });
    }
    // Changes only, without the current value on subscription.
    Observable<T> Changes() { return changed_.AsObservable(); }

private:
    T value_{};
    Subject<T> changed_;
};

}  // namespace engine
