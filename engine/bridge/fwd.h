// Forward declarations of the device bridge's types.
#pragma once

namespace engine::bridge {
class AdNetwork;
class Analytics;
class RatingDialog;
class Vibrator;
class Device;
struct VideoListener;
struct InterstitialListener;
struct BannerListener;
}  // namespace engine::bridge
