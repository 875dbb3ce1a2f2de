/*
 * Simulates an ad network with cards and a banner strip built from the game's own UI. The
 * placements share one Core, which holds the settings, the card and banner state and the event
 * thread. load() posts a delayed answer to that thread; showing an ad uses up the load, builds the
 * UI on the main thread and reports to the listener through Core::Report(). Presses on the buttons
 * and the public Press methods end in the same stored callbacks. Destroying the network stops the
 * thread, after which no listener is called.
 */
#include "engine/bridge/StandInAdNetwork.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <string>

#include "engine/bridge/detail/EventThread.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine::bridge {
namespace {

// The card's canvas sorts above the banner's, 1000 against 900.
constexpr int kCardSortingOrder = 1000;
constexpr int kBannerSortingOrder = 900;

Text& Label(Scene& scene, Transform& parent, const char* name, Vec2 size, std::string text, int fontSize, Vec2 at) {
    Text& t = UiFactory::CreateText(scene, name, parent, size, std::move(text), fontSize);
    t.alignment = TextAnchor::MiddleCenter;
    // Labels let presses through to whatever lies under them.
    t.raycastTarget = false;
    t.color = {1, 1, 1, 1};
    t.rectTransform()->SetAnchoredPosition(at);
    return t;
}

// `pattern` with its "{0}" replaced by `value`.
std::string Fill(std::string pattern, const std::string& value) {
    // Replaces the first "{0}"; a text without one comes back unchanged.
    if (const std::size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

// Counts a video's remaining seconds down in real time and shows them.
class CountDown final : public Component {
public:
    explicit CountDown(std::function<void(float left)> tick) : tick_(std::move(tick)) { SetNeeds(NeedsUpdate); }
    // Unscaled time, so slowing or pausing the game's clock does not stretch the countdown.
    void Update() override { tick_(Time::unscaledDeltaTime()); }

private:
    std::function<void(float)> tick_;
};

}  // namespace

// Load state of one placement, shared with the network's pending jobs.
struct LoadFlags {
    // Atomic because the network's thread sets the flags while the main thread reads them. A
    // pending job shares ownership, so the placement may go away before its answer comes.
    std::atomic<bool> loading{false};
    std::atomic<bool> loaded{false};
};

struct StandInAdNetwork::Core {
    explicit Core(StandInAdSettings s) : settings(s), rng(s.seed) {}

    // The draw lies from 0 up to but not including 1, so a rate of 1 always fills and 0 never
    // does; at 0.25 a draw of 0.2 fills and 0.25 does not. The seed fixes the sequence of draws.
    bool DrawFill() {
        std::lock_guard lock(rngMutex);
        return std::uniform_real_distribution<double>(0, 1)(rng) < settings.fillRate;
    }

    // Answers a load after the load delay, on the network's thread; one load at a time.
    void Load(const std::shared_ptr<LoadFlags>& flags, std::function<void()> fill, std::function<void()> fail) {
        // A load while one is pending, or while an ad is already loaded, is ignored and gets no
        // answer of its own.
        if (flags->loaded || flags->loading.exchange(true)) return;
        thread.Post(settings.loadSeconds, [this, flags, fill = std::move(fill), fail = std::move(fail)] {
            const bool filled = DrawFill();
            // The flags are settled before the callback runs, so isReadyToShow() is already true
            // when the listener hears of the fill.
            flags->loaded = filled;
            flags->loading = false;
            if (filled)
                fill();
            else
                fail();
        });
    }

    // Listeners are not called from inside play() or show(), but later on the network's thread.
    // All reports share one delay and equal due times keep posting order, so events arrive in the
    // order they were reported.
    void Report(std::function<void()> event) { thread.Post(settings.eventSeconds, std::move(event)); }
    std::string Tr(const std::string& source) const { return settings.translate ? settings.translate(source) : source; }

    // The full-screen card; `onClose` (told whether the video was watched to its end) and `onTap`
    // run on the main thread when pressed.
    void ShowCard(Card kind, std::function<void(bool watched)> onClose, std::function<void()> onTap);
    void CloseCard();
    void PressClose();
    // The scene owns the card and may destroy it on its own; the weak reference then turns a
    // leftover `card` value into None.
    Card shownCard() const { return cardObject.Get() ? card : Card::None; }

    StandInAdSettings settings;
    std::mutex rngMutex;
    std::mt19937_64 rng;

    // Main thread.
    Card card = Card::None;
    float secondsLeft = 0;
    WeakRef<GameObject> cardObject;
    std::function<void(bool)> cardClosed;
    std::function<void()> cardTapped;
    WeakRef<GameObject> bannerObject;
    std::function<void()> bannerTapped;

    // The jobs hold a plain pointer to this Core, so the thread has to end while the other members
    // still exist.
    detail::EventThread thread;  // last: stopped first, before the state its jobs use goes
};

void StandInAdNetwork::Core::ShowCard(Card kind, std::function<void(bool)> onClose, std::function<void()> onTap) {
    if (!Scene::HasActive()) return;
    // Clears the previous card's state first; it has to come before `card` is set below, because
    // it resets it to None.
    CloseCard();
    Scene& scene = Scene::Active();
    const bool video = kind == Card::Video;
    Canvas& canvas = UiFactory::CreateCanvas(scene, video ? "StandInVideoAd" : "StandInInterstitialAd");
    canvas.sortingOrder = kCardSortingOrder;
    Transform& root = canvas.transform();
    Image& back = UiFactory::CreateImage(scene, "Backdrop", root, {0, 0}, {0.05f, 0.06f, 0.12f, 0.96f});
    back.rectTransform()->Stretch();
    Button& tap = back.gameObject().AddComponent<Button>();
    tap.transition = Button::Transition::None;
    // Looks up cardTapped at press time, since it is assigned further down and cleared by
    // PressClose().
    tap.Own(tap.Clicked.Subscribe([this] {
        if (cardTapped) cardTapped();
    }));
    Image& frame = UiFactory::CreateImage(scene, "Frame", root, {900, 560}, video ? Color{0.95f, 0.55f, 0.15f, 1} : Color{0.25f, 0.55f, 0.95f, 1});
    // A press on the frame falls through to the backdrop's button, so the whole card counts as the
    // ad.
    frame.raycastTarget = false;
    Label(scene, frame.transform(), "Title", {860, 160}, Tr(video ? "奖励视频" : "广告"), 90, {0, 120});
    Label(scene, frame.transform(), "Note", {860, 80}, Tr("广告网络的桌面模拟"), 40, {0, 20});
    Text& countdown = Label(scene, frame.transform(), "Countdown", {860, 120}, "", 56, {0, -140});
    Button& close = UiFactory::CreateButton(scene, "Close", root, {220, 120}, Tr("关闭"));
    RectTransform* closeRect = close.GetComponent<RectTransform>();
    // Anchored to the top right corner; the negative offset moves the button 150 left and 110 down
    // into the screen.
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetAnchoredPosition({-150, -110});
    close.Own(close.Clicked.Subscribe([this] { PressClose(); }));

    // The state must be set before show() below, which picks its text from `card` and secondsLeft.
    card = kind;
    cardObject = &canvas.gameObject();
    cardClosed = std::move(onClose);
    cardTapped = std::move(onTap);
    secondsLeft = video ? static_cast<float>(settings.videoSeconds) : 0;
    // Rounds up, so 4.3 seconds left shows 5 and the number never reads 0 before the reward is
    // earned. The number goes in after Tr(), so the translator gets a fixed source text.
    auto show = [&countdown, this] {
        if (card != Card::Video)
            countdown.text = Tr("点击访问，或关闭");
        else if (secondsLeft > 0)
            countdown.text = Fill(Tr("{0}秒后获得奖励"), std::to_string(static_cast<int>(std::ceil(secondsLeft))));
        else
            countdown.text = Tr("已获得奖励，请关闭视频");
    };
    show();
    // The text is rebuilt only when the rounded second changes: 4.3 to 4.2 stays at 5, while 4.01
    // to 3.99 goes from 5 to 4. The last step, clamped to 0, goes from 1 to 0 and brings up the
    // reward text. On an interstitial the tick does nothing.
    canvas.gameObject().AddComponent<CountDown>([this, show](float dt) {
        if (card != Card::Video || secondsLeft <= 0) return;
        const int before = static_cast<int>(std::ceil(secondsLeft));
        secondsLeft = std::max(0.0f, secondsLeft - dt);
        if (static_cast<int>(std::ceil(secondsLeft)) != before) show();
    });
}

// Removes the card without running cardClosed; PressClose() takes that callback out beforehand and
// runs it afterwards.
void StandInAdNetwork::Core::CloseCard() {
    if (GameObject* g = cardObject.Get()) Scene::Active().Destroy(*g);
    cardObject.Reset();
    card = Card::None;
}

void StandInAdNetwork::Core::PressClose() {
    if (shownCard() == Card::None) return;
    // Worked out before CloseCard(), which sets `card` to None and would make every video look
    // watched. A 5-second video closed with 0.4 left gives false; an interstitial gives true,
    // which its handler ignores.
    const bool watched = card != Card::Video || secondsLeft <= 0;
    std::function<void(bool)> closed = std::move(cardClosed);
    cardTapped = nullptr;
    CloseCard();
    // Runs last, so the callback finds the old card gone and its own slot free for another card.
    if (closed) closed(watched);
}

namespace {

// A video placement: each successful load() pays for one play(), and the card's close decides
// whether the reward is reported.
class StandInVideo final : public VideoPlacement {
public:
    StandInVideo(std::shared_ptr<StandInAdNetwork::Core> core, std::shared_ptr<VideoListener> listener)
        : core_(std::move(core)), listener_(std::move(listener)) {}

    void load() override {
        // The callbacks share ownership of the listener, so it outlives the placement while an
        // answer is pending.
        core_->Load(
            flags_, [l = listener_] { l->onPlayable(); }, [l = listener_] { l->onError(StandInAdNetwork::NoFillErrorCode); });
    }

    void play() override {
        StandInAdNetwork::Core& core = *core_;
        // Reads and clears the flag in one step, so a second play() without a new load gets
        // NotLoadedErrorCode.
        if (!flags_->loaded.exchange(false)) {
            core.Report([l = listener_] { l->onError(StandInAdNetwork::NotLoadedErrorCode); });
            return;
        }
        // The callbacks are stored inside Core, so they hold it by reference; a shared_ptr there
        // would keep Core alive through itself.
        core.ShowCard(
            StandInAdNetwork::Card::Video,
            [&core, l = listener_](bool watched) {
                // One job for all three calls, so no other event falls between them. A video
                // closed early skips onCompleted and gets onEnd(false, false), then onClose.
                core.Report([l, watched] {
                    if (watched) l->onCompleted();
                    l->onEnd(watched, false);
                    l->onClose();
                });
            },
            [&core, l = listener_] { core.Report([l] { l->onClick(); }); });
        // Posted before any press on the new card can be handled, so onStart comes ahead of that
        // card's click and close events.
        core.Report([l = listener_] { l->onStart(); });
    }

private:
    std::shared_ptr<StandInAdNetwork::Core> core_;
    std::shared_ptr<VideoListener> listener_;
    std::shared_ptr<LoadFlags> flags_ = std::make_shared<LoadFlags>();
};

// An interstitial placement: the same load and card path as a video, but with no countdown, so its
// close is reported as onDismissed whenever it comes.
class StandInInterstitial final : public InterstitialPlacement {
public:
    StandInInterstitial(std::shared_ptr<StandInAdNetwork::Core> core, std::shared_ptr<InterstitialListener> listener)
        : core_(std::move(core)), listener_(std::move(listener)) {}

    void load() override {
        core_->Load(
            flags_, [l = listener_] { l->onReceive(); }, [l = listener_] { l->onFail(StandInAdNetwork::NoFillErrorCode); });
    }
    // Goes back to false as soon as show() uses the load.
    bool isReadyToShow() override { return flags_->loaded; }
    void show() override {
        StandInAdNetwork::Core& core = *core_;
        if (!flags_->loaded.exchange(false)) {
            core.Report([l = listener_] { l->onFail(StandInAdNetwork::NotLoadedErrorCode); });
            return;
        }
        core.ShowCard(
            StandInAdNetwork::Card::Interstitial, [&core, l = listener_](bool) { core.Report([l] { l->onDismissed(); }); },
            [&core, l = listener_] { core.Report([l] { l->onClicked(); }); });
        core.Report([l = listener_] { l->onPresent(); });
    }

private:
    std::shared_ptr<StandInAdNetwork::Core> core_;
    std::shared_ptr<InterstitialListener> listener_;
    std::shared_ptr<LoadFlags> flags_ = std::make_shared<LoadFlags>();
};

class StandInBanner final : public BannerPlacement {
public:
    StandInBanner(std::shared_ptr<StandInAdNetwork::Core> core, BannerPosition position, std::shared_ptr<BannerListener> listener)
        : core_(std::move(core)), position_(position), listener_(std::move(listener)) {}

    void load() override {
        core_->Load(
            flags_, [l = listener_] { l->onLoaded(); }, [l = listener_] { l->onError("no fill"); });
    }
    void show() override;
    void hide() override {
        // The strip is hidden, not destroyed, so the next show() brings it back with its position
        // and tap handler.
        if (GameObject* g = core_->bannerObject.Get()) g->SetActive(false);
    }

private:
    std::shared_ptr<StandInAdNetwork::Core> core_;
    BannerPosition position_;
    std::shared_ptr<BannerListener> listener_;
    std::shared_ptr<LoadFlags> flags_ = std::make_shared<LoadFlags>();
};

void StandInBanner::show() {
    StandInAdNetwork::Core& core = *core_;
    // The network has a single strip; while it exists, showing means switching it on again. It is
    // rebuilt once its scene has destroyed it.
    if (GameObject* g = core.bannerObject.Get()) {
        g->SetActive(true);
        return;
    }
    if (!Scene::HasActive()) return;
    Scene& scene = Scene::Active();
    Canvas& canvas = UiFactory::CreateCanvas(scene, "StandInBanner");
    canvas.sortingOrder = kBannerSortingOrder;
    // Half the screen's width and 100:640 of that high, as the game asks for it.
    Image& strip = UiFactory::CreateImage(scene, "Strip", canvas.transform(), {540, 84}, {0.97f, 0.93f, 0.55f, 1});
    RectTransform* rect = strip.rectTransform();
    // Anchor and pivot share the edge, so at offset 0 the strip lies flush with it: 1 is the top,
    // where it hangs down, and 0 the bottom, where it stands up.
    const float edge = position_ == BannerPosition::Top ? 1.0f : 0.0f;
    rect->SetAnchors({0.5f, edge}, {0.5f, edge});
    rect->pivot = {0.5f, edge};
    rect->SetAnchoredPosition({0, 0});
    Text& label = UiFactory::CreateText(scene, "Label", strip.transform(), {520, 70}, core.Tr("横幅广告（模拟）"), 34);
    label.alignment = TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    label.color = {0.2f, 0.2f, 0.25f, 1};
    Button& tap = strip.gameObject().AddComponent<Button>();
    tap.transition = Button::Transition::None;
    // Kept in Core so that PressBanner() takes the same path as a press on the strip.
    core.bannerTapped = [&core, l = listener_] { core.Report([l] { l->onClick(); }); };
    tap.Own(tap.Clicked.Subscribe([&core] {
        if (core.bannerTapped) core.bannerTapped();
    }));
    core.bannerObject = &canvas.gameObject();
}

}  // namespace

StandInAdNetwork::StandInAdNetwork(StandInAdSettings settings) : core_(std::make_shared<Core>(settings)) {}

// Placements may still hold Core, so the thread is stopped here rather than left to Core's
// destructor. Stop() drops waiting jobs and, where there is a real thread, joins it, so a listener
// must not destroy the network from its own callback.
StandInAdNetwork::~StandInAdNetwork() { core_->thread.Stop(); }

// The placement code is ignored in all three Create methods; every code gets the same simulated
// ad.
std::unique_ptr<VideoPlacement> StandInAdNetwork::CreateVideo(int, std::shared_ptr<VideoListener> listener) {
    return std::make_unique<StandInVideo>(core_, std::move(listener));
}
std::unique_ptr<InterstitialPlacement> StandInAdNetwork::CreateInterstitial(int, std::shared_ptr<InterstitialListener> listener) {
    return std::make_unique<StandInInterstitial>(core_, std::move(listener));
}
std::unique_ptr<BannerPlacement> StandInAdNetwork::CreateBanner(int, BannerPosition position, std::shared_ptr<BannerListener> listener) {
    return std::make_unique<StandInBanner>(core_, position, std::move(listener));
}

StandInAdNetwork::Card StandInAdNetwork::card() const { return core_->shownCard(); }
float StandInAdNetwork::videoSecondsLeft() const { return core_->secondsLeft; }
bool StandInAdNetwork::bannerShown() const {
    GameObject* g = core_->bannerObject.Get();
    // A hidden strip still exists, so it must also be active to count as shown.
    return g && g->activeSelf();
}

void StandInAdNetwork::PressClose() { core_->PressClose(); }

void StandInAdNetwork::PressCard() {
    // cardTapped can outlive a card that went away with its scene, so the card is checked first.
    if (card() != Card::None && core_->cardTapped) core_->cardTapped();
}

void StandInAdNetwork::PressBanner() {
    // bannerTapped likewise stays set while the strip is hidden or gone.
    if (bannerShown() && core_->bannerTapped) core_->bannerTapped();
}

}  // namespace engine::bridge
