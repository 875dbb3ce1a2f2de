/*
 * Connects a device banner to the game's callbacks through a shared block that the facade owns and
 * the device's listener holds weakly. Destroying the facade releases the block, so events arriving
 * later have nothing to call.
 */
#include "ads/BannerAd.h"

#include "ads/detail/Relay.h"
#include "engine/bridge/Device.h"

namespace {

using ads_detail::RelayCall;
using C = BannerAd::Callbacks;

class BannerAdListener final : public engine::bridge::BannerListener {
public:
    explicit BannerAdListener(std::weak_ptr<C> target) : target_(std::move(target)) {}
    void onLoaded() override { RelayCall(target_, &C::loaded); }
    void onClick() override { RelayCall(target_, &C::clicked); }
    void onError(const std::string& message) override { RelayCall(target_, &C::error, message); }

private:
    std::weak_ptr<C> target_;
};

engine::bridge::BannerPosition ToDevice(AdPosition p) {
    return p == AdPosition::Top ? engine::bridge::BannerPosition::Top : engine::bridge::BannerPosition::Bottom;
}

}  // namespace

// The block is created first because placement_ is built from it. Members are initialised in the
// order of their declaration, so callbacks_ must stay declared above placement_.
BannerAd::BannerAd(int code, AdPosition position)
    : callbacks_(std::make_shared<Callbacks>()),
      placement_(engine::bridge::Device::ads().CreateBanner(code, ToDevice(position), std::make_shared<BannerAdListener>(callbacks_))) {}

BannerAd::~BannerAd() = default;

void BannerAd::LoadAd() { placement_->load(); }
void BannerAd::Show() { placement_->show(); }
void BannerAd::HideAd() { placement_->hide(); }
