/*
 * Creates the network's placement with a listener that forwards its events, while load and play
 * requests go directly to the placement. Readiness is a flag kept beside the callbacks: the
 * playable event raises it and playing lowers it, so after a play it takes a new playable event to
 * make it true again. Loading leaves it as it is.
 */
#include "ads/VideoAd.h"

#include "ads/detail/Relay.h"
#include "engine/bridge/Device.h"

namespace {

using ads_detail::RelayCall;
using C = VideoAd::Callbacks;

class VideoAdListener final : public engine::bridge::VideoListener {
public:
    explicit VideoAdListener(std::weak_ptr<C> target) : target_(std::move(target)) {}
    void onStart() override { RelayCall(target_, &C::start); }
    void onEnd(bool successfulView, bool callToActionClicked) override {
        RelayCall(target_, &C::end, successfulView, callToActionClicked);
    }
    void onError(int code) override { RelayCall(target_, &C::error, code); }
    void onPlayable() override {
        // Set at once, on the network's thread, whether or not a callback waits for it.
        if (std::shared_ptr<C> c = target_.lock()) c->isAdPlayable = true;
        RelayCall(target_, &C::playable);
    }
    void onClick() override { RelayCall(target_, &C::click); }
    void onClose() override { RelayCall(target_, &C::close); }
    void onCompleted() override { RelayCall(target_, &C::completed); }

private:
    std::weak_ptr<C> target_;
};

}  // namespace

VideoAd::VideoAd(int code)
    : code_(code),
      callbacks_(std::make_shared<Callbacks>()),
      placement_(engine::bridge::Device::ads().CreateVideo(code, std::make_shared<VideoAdListener>(callbacks_))) {}

VideoAd::~VideoAd() = default;

void VideoAd::LoadAd() { placement_->load(); }

void VideoAd::PlayAdVideo() {
    // Lowered before the play request, so a playable event that arrives during the call is not
    // wiped out afterwards.
    callbacks_->isAdPlayable = false;
    placement_->play();
}
