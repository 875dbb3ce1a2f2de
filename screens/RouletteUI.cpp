/*
 * Turns a list of weighted rewards into wheel slices, and a random draw into the angle at which
 * the wheel rests. The running sums filled in once at the start are shared by the drawing, the
 * choice and the angle, so what is drawn and what is won agree. Opening the roulette state brings
 * in the start button; a spin picks its entry first, then animates to it, and on landing starts
 * the reward display and runs the entry's action. One sequence handle covers the timed buttons, so
 * a new spin or leaving the state cancels those still to come.
 */
#include "screens/RouletteUI.h"

#include <cmath>
#include <type_traits>

#include "arena/BallHolderController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "screens/RankGauge.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/Visibility.h"

using S = StateManager;


// Probabilities 0.5, 0.25, 0.25 give starts 0, 0.5, 0.75. The sum restarts from zero, so running
// it again on the same list gives the same result.
void RouletteUI::Accumulate(std::vector<RewardData>& rewards) {
    float sum = 0;
    for (RewardData& r : rewards) {
        r.accumulationProb = sum;
        sum += r.probability;
    }
}

// The upper bound is inclusive: with shares 0.5, 0.25, 0.25 a draw of 0.5 wins the first entry and
// 0.6 the second. Needs Accumulate to have run.
std::size_t RouletteUI::Choose(const std::vector<RewardData>& rewards, float p) {
    for (std::size_t i = 0; i < rewards.size(); ++i)
        if (p <= rewards[i].accumulationProb + rewards[i].probability) return i;
    // Reached when the shares add up to less than p, by rounding or by configuration. An empty
    // list also ends here, so the caller must check for that before indexing.
    return 0;
}

// In degrees. A slice starting at 0.5 with share 0.25 spans 180 to 270, so f = 0.5 gives 225. The
// slices are laid out at negative angles, so turning the wheel by this positive angle brings that
// point to the top.
float RouletteUI::TargetAngle(const RewardData& reward, float f) {
    const float from = reward.accumulationProb * 360, to = (reward.accumulationProb + reward.probability) * 360;
    return from + (to - from) * f;
}

// The rewards must be filled in before this runs: the wheel is built once from them, after
// Accumulate, because the slice angles come from the sums.
void RouletteUI::Start() {
    screens::Show(screen.Get(), false);
    Accumulate(rewards);
    BuildWheel();
    Own(S::RouletteUI.OnStart().Subscribe([this] {
        screens::Show(screen.Get(), true);
        screens::Show(screens::ObjectOf(EndButton), false);
        screens::Show(screens::ObjectOf(ReSpinButton), false);
        screens::Show(screens::ObjectOf(StartSpinButton), false);
        screens::Show(RewardViewBase.Get(), false);
        // A sequence left from an earlier visit would otherwise go on showing its buttons over the
        // fresh screen.
        buttons_.Stop();
        buttons_ = engine::Sequences::Start(*this, ShowStart());
    }));
    Own(S::RouletteUI.OnEnd().Subscribe([this] {
        buttons_.Stop();
        screens::Show(screen.Get(), false);
    }));
    Own(S::RouletteUI.OnFixedUpdate().Subscribe([this] {
        if (engine::GameObject* light = RewardViewLight.Get())
            light->transform().SetLocalRotation(light->transform().localRotation() *
                                                engine::AngleAxis(100 * engine::Time::deltaTime(), engine::vec3::forward));
    }));
    if (engine::Button* b = StartSpinButton.Get()) Own(b->Clicked.Subscribe([this] { StartSpinRoulette(); }));
    if (engine::Button* b = EndButton.Get()) Own(b->Clicked.Subscribe([] { S::RouletteUI.ShiftTo(S::Back); }));
    if (engine::Button* b = ReSpinButton.Get())
        Own(b->Clicked.Subscribe([this] {
            // The spin starts only from the success action. No failure action is passed, so the
            // flow has to accept a null one, as the default does.
            services_.rewards.ShowRewardBeforeSpineRoulette([this] { StartSpinRoulette(); }, nullptr);
        }));
}

// Slices fill clockwise from the wheel's zero direction (up), each turned by its start; a divider
// line marks where each begins; the texts sit in the middle of their slice.
void RouletteUI::BuildWheel() {
    engine::RectTransform* wheel = rouletteRotaterBase.Get();
    if (!wheel) return;
    engine::Scene& s = scene();
    const float radius = wheel->sizeDelta.x * 0.5f;
    for (const RewardData& r : rewards) {
        // Each slice is a full-size circle of which only its share is filled; the rotation below
        // puts that part in place.
        engine::Image& slice = engine::UiFactory::CreateImage(s, "Slice", wheel->transform(), wheel->sizeDelta, r.baseColor);
        slice.sprite = engine::SpriteFactory::Get("circle");
        slice.fillMethod = engine::Image::FillMethod::Radial360;
        slice.fillOrigin = engine::Image::FillOrigin::Top;
        slice.fillClockwise = true;
        slice.fillAmount = r.probability;
        slice.raycastTarget = false;
        slice.transform().SetLocalRotation(engine::AngleAxis(-r.accumulationProb * 360, engine::vec3::forward));
        // The slice's label: rotated to the slice's middle, then pushed out along it.
        engine::RectTransform& holder = engine::UiFactory::CreateElement(s, "Texts", slice.transform(), {10, 10});
        // Half the slice's sweep, since 180 is half of 360: a share of 0.25 covers 90 degrees and
        // its label turns by 45.
        holder.transform().SetLocalRotation(engine::AngleAxis(-r.probability * 180, engine::vec3::forward));
        engine::Image& icon = engine::UiFactory::CreateImage(s, "icon", holder.transform(), {90, 90}, r.textColor);
        icon.sprite = engine::SpriteFactory::Get(r.icon);
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        icon.rectTransform()->SetAnchoredPosition({0, radius * 0.72f});
        engine::Text& message = engine::UiFactory::CreateText(s, "message", holder.transform(), {220, 60}, screens::Tr(r.text), 40);
        message.color = r.textColor;
        message.raycastTarget = false;
        message.resizeTextForBestFit = true;
        message.resizeTextMaxSize = 40;
        message.resizeTextMinSize = 28;
        message.wrap = false;
        message.rectTransform()->SetAnchoredPosition({0, radius * 0.5f});
        engine::Text& sub = engine::UiFactory::CreateText(s, "subText", holder.transform(), {200, 80}, screens::Tr(r.subText), 46);
        sub.color = r.textColor;
        sub.raycastTarget = false;
        sub.rectTransform()->SetAnchoredPosition({0, radius * 0.33f});
    }
    // A second pass, so that the lines come after all the slices among the wheel's children
    // instead of being followed by the next slice.
    for (const RewardData& r : rewards) {
        engine::RectTransform& pivot = engine::UiFactory::CreateElement(s, "Partition", wheel->transform(), {10, 10});
        pivot.transform().SetLocalRotation(engine::AngleAxis(-r.accumulationProb * 360, engine::vec3::forward));
        engine::Image& line = engine::UiFactory::CreateImage(s, "Line", pivot.transform(), {8, radius}, {1, 1, 1, 0.95f});
        line.raycastTarget = false;
        // A line as long as the radius, centred half a radius out, reaches from the hub to the
        // rim.
        line.rectTransform()->SetAnchoredPosition({0, radius * 0.5f});
    }
}

engine::Sequence RouletteUI::ShowStart() {
    co_await engine::wait::seconds(0.4);
    if (engine::Button* b = StartSpinButton.Get()) screens::PopIn(&b->gameObject(), 0.8f);
}

void RouletteUI::StartSpinRoulette() {
    // The leave button is due a second after the spin-again button; without this stop, a quick new
    // spin would see it pop up while the wheel turns.
    buttons_.Stop();
    screens::Show(screens::ObjectOf(ReSpinButton), false);
    screens::Show(RewardViewBase.Get(), false);
    if (engine::Button* b = StartSpinButton.Get()) {
        b->transform().SetLocalScale({1, 1, 1});
        engine::tween::Scale(b->transform(), 1, 0.8f).SetEase(engine::Ease::InBack).OnComplete(
            [ref = engine::WeakRef<engine::Button>(*b)] {
                if (engine::Button* button = ref.Get()) button->gameObject().SetActive(false);
            });
    }
    SpinRoulette();
}

// The angle is kept even without a wheel, since the next spin starts from it.
void RouletteUI::SetAngle(float degrees) {
    angle_ = degrees;
    if (engine::RectTransform* wheel = rouletteRotaterBase.Get())
        wheel->transform().SetLocalRotation(engine::AngleAxis(degrees, engine::vec3::forward));
}

void RouletteUI::SpinRoulette() {
    // Choose answers 0 for an empty list, which would index past its end below.
    if (rewards.empty()) return;
    const std::size_t chosen = Choose(rewards, engine::Random::Value());
    const int turns = engine::Random::Range(12, 18);
    // Staying between 0.1 and 0.9 of the slice keeps the wheel from resting on a divider.
    const float target = TargetAngle(rewards[chosen], engine::Random::Value() * 0.8f + 0.1f);
    // Brings the angle into 0 to 360 without a visible jump: 4545 becomes 225, and the second step
    // turns a negative -90 into 270.
    const float start = std::fmod(std::fmod(angle_, 360.0f) + 360.0f, 360.0f);
    const float end = target + static_cast<float>(turns) * 360;
    SetAngle(start);
    // Taken from the end angle, not from the distance left: an end of 4545 gives 1818. With a
    // dozen turns or more this lies well beyond a start below 360, so the wheel does not run
    // backwards.
    const float middle = end * 0.4f;
    engine::Tweens::Create(
        this, 1.4f, [] {}, [this, start, middle](float t) { SetAngle(start + (middle - start) * t); })
        .SetEase(engine::Ease::InQuad);
    // The delay equals the length of the first tween and the motion begins at its end angle, so
    // the two join without a jump; they take 8.4 s together.
    engine::Tweens::Create(
        this, 7.0f, [] {}, [this, middle, end](float t) { SetAngle(middle + (end - middle) * t); })
        .SetEase(engine::Ease::OutExpo)
        .SetDelay(1.4f)
        .OnComplete([this, chosen] {
            // The index is kept across the whole spin, so the rewards must not be reordered or
            // shortened meanwhile.
            buttons_ = engine::Sequences::Start(*this, ButtonSequence(chosen));
            if (rewards[chosen].action) rewards[chosen].action();
        });
}

engine::Sequence RouletteUI::ButtonSequence(std::size_t reward) {
    // Used only before the first wait, so the sequence does not hold on to the entry while it
    // sleeps.
    const RewardData& r = rewards[reward];
    if (engine::Image* icon = RewardViewIcon.Get()) {
        icon->sprite = engine::SpriteFactory::Get(r.icon);
        icon->gameObject().SetActive(false);
    }
    if (engine::Text* name = RewardViewName.Get()) {
        const std::string sub = screens::Tr(r.subText);
        // The space is added only after a non-empty sub text, so a name without one does not start
        // with a blank.
        name->text = sub + (sub.empty() ? "" : " ") + screens::Tr(r.text);
    }
    screens::PopIn(RewardViewBase.Get(), 0.7f);
    if (engine::Image* icon = RewardViewIcon.Get()) screens::PopIn(&icon->gameObject(), 0.7f, engine::Ease::OutBack, 0.45f);
    co_await engine::wait::seconds(2.2);
    screens::PopIn(screens::ObjectOf(ReSpinButton), 0.4f);
    co_await engine::wait::seconds(1.0);
    screens::PopIn(screens::ObjectOf(EndButton), 0.4f);
}

void RouletteUI::RewardOfAddLife() {
    BallHolderController* p = player.Get();
    if (!p) return;
    p->LifeCount += 1;
    engine::Log::Info("roulette add life : " + std::to_string(p->LifeCount));
}

void RouletteUI::RewardOfAddExp(float mul) {
    ScoreManager& score = services_.score;
    score.AddExtExp(mul);
    // The gauge is updated after the experience is added, so that it reads the new total; without
    // a gauge the experience still counts.
    if (RankGauge* g = gauge.Get()) g->OnUpdateView(score.Exp());
    engine::Log::Info("roulette add exp : " + std::to_string(score.currentExp()) + "x" + std::to_string(mul));
}
