// The device side the game talks to, one backend per kind, chosen once at start before the game
// first asks for it (the null backend when nobody chose). Main thread.
#pragma once

#include <memory>

#include "engine/bridge/AdNetwork.h"
#include "engine/bridge/DeviceServices.h"

namespace engine::bridge {

class Device {
public:
    static AdNetwork& ads();
    static Analytics& analytics();
    static RatingDialog& rating();
    static Vibrator& vibrator();

    // Each kind that is given replaces the current backend; the rest stay. Tests reinstall freely.
    static void Install(std::unique_ptr<AdNetwork> ads);
    static void Install(std::unique_ptr<Analytics> analytics);
    static void Install(std::unique_ptr<RatingDialog> rating);
    static void Install(std::unique_ptr<Vibrator> vibrator);
    // Back to the null backend of every kind.
    static void Reset();
};

}  // namespace engine::bridge
