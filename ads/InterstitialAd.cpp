/*
 * Passes load, ready and show requests straight to the network's placement and brings its events
 * back as queued calls of the callbacks. The facade owns the callback set; the listener given to
 * the network refers to it weakly, so a network that keeps the listener does not keep the
 * callbacks alive.
 */
#include "ads/InterstitialAd.h"

#include "ads/detail/Relay.h"
#include "engine/bridge/Device.h"

namespace {

using ads_detail::RelayCall;
using C = InterstitialAd::Callbacks;

class InterstitialAdListener final : public engine::bridge::InterstitialListener {
public:
    explicit InterstitialAdListener(std::weak_ptr<C> target) : target_(std::move(target)) {}
    void onDismissed() override { RelayCall(target_, &C::dismissed); }
    void onReceive() override { RelayCall(target_, &C::receive); }
    void onPresent() override { RelayCall(target_, &C::present); }
    void onClicked() override { RelayCall(target_, &C::clicked); }
    void onFail(int code) override { RelayCall(target_, &C::error, code); }

private:
    std::weak_ptr<C> target_;
};

}  // namespace

// callbacks_ must stay declared before placement_, because the listener built for the placement
// takes its weak reference from it.
InterstitialAd::InterstitialAd(int code)
    : code_(code),
      callbacks_(std::make_shared<Callbacks>()),
      placement_(engine::bridge::Device::ads().CreateInterstitial(code, std::make_shared<InterstitialAdListener>(callbacks_))) {}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd() { placement_->load(); }
bool InterstitialAd::IsReadyToShow() { return placement_->isReadyToShow(); }
void InterstitialAd::ShowAd() { placement_->show(); }
