/*
 * Holds one backend for each kind of device service in a function-local static, created as the
 * null backend on first use. Installing a backend destroys the one it replaces, so a reference
 * from an accessor must not be kept across an Install or Reset.
 */
#include "engine/bridge/Device.h"

#include "engine/bridge/NullDevice.h"

namespace engine::bridge {
namespace {

template <class T, class Null>
std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot = std::make_unique<Null>();
    return slot;
}
template <class T, class Null>
void Put(std::unique_ptr<T> backend) {
    // A null argument becomes a fresh null backend, so the slot is never empty and the accessors
    // can dereference it unchecked.
    Slot<T, Null>() = backend ? std::move(backend) : std::make_unique<Null>();
}

}  // namespace

AdNetwork& Device::ads() { return *Slot<AdNetwork, NullAdNetwork>(); }
Analytics& Device::analytics() { return *Slot<Analytics, NullAnalytics>(); }
RatingDialog& Device::rating() { return *Slot<RatingDialog, NullRatingDialog>(); }
Vibrator& Device::vibrator() { return *Slot<Vibrator, NullVibrator>(); }

void Device::Install(std::unique_ptr<AdNetwork> ads) { Put<AdNetwork, NullAdNetwork>(std::move(ads)); }
void Device::Install(std::unique_ptr<Analytics> analytics) { Put<Analytics, NullAnalytics>(std::move(analytics)); }
void Device::Install(std::unique_ptr<RatingDialog> rating) { Put<RatingDialog, NullRatingDialog>(std::move(rating)); }
void Device::Install(std::unique_ptr<Vibrator> vibrator) { Put<Vibrator, NullVibrator>(std::move(vibrator)); }

// The typed empty pointers select the overload; a bare nullptr would be ambiguous.
void Device::Reset() {
    Install(std::unique_ptr<AdNetwork>());
    Install(std::unique_ptr<Analytics>());
    Install(std::unique_ptr<RatingDialog>());
    Install(std::unique_ptr<Vibrator>());
}

}  // namespace engine::bridge
