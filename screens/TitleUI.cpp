/*
 * Drives the title state: Start wires the subscriptions once, EnterTitle lays the screen out at
 * each start of Title, and every press ends in a state shift, a reward video or a change of stored
 * data. The road into a match takes two passes through startGame: the first hands over to the
 * tutorial card, and the card calls back with true, which is the call that shifts to Matching. The
 * spare lives sit on the player's BallHolderController and are read afresh when needed, so the
 * screen keeps no count of its own.
 */
#include "screens/TitleUI.h"

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/SettingManager.h"
#include "config/ConfigManager.h"
#include "config/Utils.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "progression/SkinManager.h"
#include "progression/TournamentManager.h"
#include "progression/UserDataManager.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenServices.h"
#include "screens/SkinUI.h"
#include "screens/TryNewSkinButton.h"
#include "screens/Visibility.h"
#include "storage/KeyValueStore.h"

using S = StateManager;

namespace {
// An unbound button is skipped, so a layout may leave one out; otherwise the subscription is
// handed to `owner`.
template <class F>
void OnClick(engine::Component& owner, engine::WeakRef<engine::Button>& button, F action) {
    if (engine::Button* b = button.Get()) owner.Own(b->Clicked.Subscribe(action));
}
}  // namespace

bool TitleUI::NeedsConfirm(int lifeCount, int continuousFailTimes, std::int64_t notPromptTime, std::int64_t now) {
    // Integer division turns both times into day numbers. Stamps of 2.5 and 2.9 days both give 2,
    // so the prompt stays silent; at 3.1 days the number is 3 and it may ask again. Zero means it
    // was never silenced.
    const bool silencedToday = notPromptTime != 0 && notPromptTime / Utils::DAY_IN_MILLIS == now / Utils::DAY_IN_MILLIS;
    // With 0 lives and 2 failures in a row it asks; 1 life or only 1 failure goes straight on.
    return lifeCount <= 0 && continuousFailTimes >= 2 && !silencedToday;
}

// Prepares what must hold before the first start of Title: the blind stays up until EnterTitle
// takes it down, and the last line sets the screen's visibility for whichever state is current
// now.
void TitleUI::Start() {
    screens::Show(Blind, true);
    screens::Show(TitleScene, true);
    dataStore = &KeyValueStore::Get("DefaultKVS");
    const std::string name = dataStore->Get<std::string>("PlayerName");
    // An empty stored name leaves the player's own name standing, and the field below then shows
    // that one.
    if (BallHolderController* p = Player.Get(); p && !name.empty()) p->PlayerName = name;
    if (engine::InputField* field = PlayerNameField.Get()) {
        BallHolderController* p = Player.Get();
        field->SetText(p ? p->PlayerName : name);
        Own(field->EditEnded.Subscribe([this](const std::string&) { OnChangedName(); }));
    }
    screens::Show(tournamentButton, false);
    UpdateTournamentButton();
    // Without a loaded configuration the button is off, so the same method has to run again when
    // this event reports a change.
    Own(ConfigManager::OnRefreshTournamentButton.Subscribe([this](engine::Unit) { UpdateTournamentButton(); }));

    Own(S::Title.OnStart().Subscribe([this] { EnterTitle(); }));
    // Matching hides only the interface; the decoration behind it stays until CountDown.
    Own(S::Matching.OnStart().Subscribe([this] { screens::Show(screen, false); }));
    Own(S::CountDown.OnStart().Subscribe([this] { screens::Show(TitleScene, false); }));
    OnClick(*this, OpenSettingButton, [] { S::Title.ShiftTo(S::SettingUI); });
    OnClick(*this, PreviousRewardButton, [this] { ExtraLifeOffer(); });
    OnClick(*this, StartButton, [this] { OnClickStartButton(); });
    OnClick(*this, SkinButton, [this] { OnClickSkinButton(); });
    OnClick(*this, tournamentButton, [this] { OnClickTournamentButton(); });
    OnClick(*this, AdStartButton, [this] { adStart(); });
    // The default argument is false, so starting without the video still passes through the
    // tutorial card.
    OnClick(*this, DirectStartButton, [this] { startGame(); });
    OnClick(*this, NotPromptButton, [this] { todayNotPromptClick(); });
    // The skin and tournament screens cover the title while they are up.
    for (S::State* cover : {&S::SkinUI, &S::Tournament}) {
        // The offer loops until it is stopped, so it has to end here and not merely be hidden with
        // the screen.
        Own(cover->OnStart().Subscribe([this] {
            screens::Show(screen, false);
            StopOffer(false);
        }));
        // A cover can also end towards a state other than the title, so the screen returns only if
        // Title is current by then.
        Own(cover->OnEnd().Subscribe([this] { screens::Show(screen, S::current == &S::Title); }));
    }
    Own(S::Back.OnStart().Subscribe([this] { services_.skins.ResetSkin(); }));
    screens::Show(screen, S::current == &S::Title);
}

void TitleUI::EnterTitle() {
    screens::Show(confirmPanel, false);
    screens::Show(TitleScene, true);
    screens::Show(Blind, false);
    screens::Show(screen, true);
    screens::Show(hasNewSkinIcon, skinScreen.Get() && skinScreen.Get()->HasUnusedSkin());
    BallHolderController* p = Player.Get();
    // A missing player counts as having no spare life: the offer button may show, and the badge
    // stays hidden.
    if (!p || p->LifeCount <= 0) {
        screens::Show(PreviousRewardButton, services_.settings.EnablePrevLifeSaverReward());
        screens::Show(ExtendLifeViewer, false);
    } else {
        screens::Show(PreviousRewardButton, false);
        DropLifeViewer();
    }
    if (TryNewSkinButton* offer = _tryNewSkinButton.Get()) {
        screens::Show(offer->button, true);
        offer->startAnimation();
    }
    // Leads a tournament match back to the ladder. It comes last so that the cover handler from
    // Start can hide the screen and stop the offer that the lines above have just put up.
    if (services_.rules.isTournament) S::Title.ShiftTo(S::Tournament);
}

// The spare-life badge drops in from above and settles with a wobble.
void TitleUI::DropLifeViewer() {
    engine::GameObject* viewer = ExtendLifeViewer.Get();
    if (!viewer) return;
    viewer->SetActive(true);
    // An earlier drop must be finished before the position is read. Read midway, say 60 units up,
    // that height would become the new resting place and the badge would climb with each repeat.
    lifeDrop_.Kill(true);
    engine::Transform& t = viewer->transform();
    const engine::Vec3 rest = t.localPosition();
    t.SetLocalPosition(rest + engine::Vec3{0, 120, 0});
    lifeDrop_ = engine::tween::MoveLocal(t, rest, 1.2f).SetEase(engine::Ease::OutElastic);
}

void TitleUI::Update() {
    if (S::current != &S::Title) return;
    // Polled each frame because the cool-down runs out with time, without a press on this screen.
    screens::Show(tournamentRedPoint, !services_.tournament.isChallengeCD());
}

// Either goes on to startGame or opens the confirmation panel, whose two start buttons then lead
// to adStart or startGame.
void TitleUI::OnClickStartButton() {
    BallHolderController* p = Player.Get();
    const int lives = p ? p->LifeCount : 0;
    const int fails = services_.score.continuousFailTimes();
    const std::int64_t silenced = services_.users.Data().startGameNotPromptTime;
    if (!NeedsConfirm(lives, fails, silenced, Utils::CurrentTimeMillis())) {
        startGame(false);
        return;
    }
    // The offer would slide over the panel and take its presses.
    StopOffer(true);
    // NeedsConfirm has just found today not silenced, so the tick starts cleared to match.
    screens::Show(todayNotPromptCheck, false);
    screens::Show(confirmPanel, true);
}

// stopAnimation parks the button and ends the loop; in this class only EnterTitle starts it again.
void TitleUI::StopOffer(bool keepShown) {
    if (TryNewSkinButton* offer = _tryNewSkinButton.Get()) {
        offer->stopAnimation();
        screens::Show(offer->button, keepShown);
    }
}

// With false it only asks the card, which either waits for its OK button or calls back at once
// with true. The second pass does the real start.
void TitleUI::startGame(bool skipTutorial) {
    if (!skipTutorial) {
        if (TutorialPanel* card = tutorial.Get()) card->Show();
        return;
    }
    screens::Show(confirmPanel, false);
    // Cleared before the shift, so that whatever Matching sets off finds an ordinary match;
    // EnterTitle reads the same flag afterwards.
    services_.rules.isTournament = false;
    S::Title.ShiftTo(S::Matching);
    if (engine::InputField* field = PlayerNameField.Get()) services_.config.AsyncLogin(field->text());
}

void TitleUI::adStart() {
    services_.rewards.ShowRewardAd(
        [this] {
            // The player is looked up when the callback runs, since the weak reference may have
            // emptied during the video. The life is added before the start goes on.
            if (BallHolderController* p = Player.Get()) p->LifeCount += 1;
            startGame(false);
        },
        nullptr, "HomePromptLife");
}

// Works as a toggle: a first press today silences the prompt and shows the tick, a second press on
// the same day lifts both.
void TitleUI::todayNotPromptClick() {
    const bool silence = !Utils::isSameDay(services_.users.Data().startGameNotPromptTime);
    screens::Show(todayNotPromptCheck, silence);
    services_.users.SilenceStartPromptToday(silence);
}

void TitleUI::ExtraLifeOffer() {
    services_.rewards.ShowRewardWhenGetExtendLife(
        [this] {
            BallHolderController* p = Player.Get();
            // Only a count of exactly 0 is topped up, so a callback arriving when the player
            // already holds a life changes nothing.
            if (!p || p->LifeCount != 0) return;
            DropLifeViewer();
            p->LifeCount += 1;
            screens::Show(PreviousRewardButton, false);
        },
        nullptr);
}

// Keeps the player and the store in step; Start reads the stored name back the next time the
// screen is made.
void TitleUI::OnChangedName() {
    engine::InputField* field = PlayerNameField.Get();
    if (!field) return;
    if (BallHolderController* p = Player.Get()) p->PlayerName = field->text();
    if (dataStore) {
        dataStore->Set("PlayerName", field->text());
        dataStore->Save();
    }
}

void TitleUI::OnClickSkinButton() { S::Title.ShiftTo(S::SkinUI); }
void TitleUI::OnClickTournamentButton() { S::Title.ShiftTo(S::Tournament); }

// Runs from Start and on each refresh event, so it sets both outcomes: on puts the skin button at
// -230, off puts it back to 0.
void TitleUI::UpdateTournamentButton() {
    const bool on = services_.config.GetConfig() && services_.config.GetConfig()->tournamentOn;
    screens::Show(tournamentButton, on);
    // Alone, the skin button takes the middle of the row.
    if (engine::Button* skin = SkinButton.Get())
        if (auto* rt = skin->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({on ? -230.0f : 0.0f, 0});
}

void TutorialPanel::Start() {
    if (engine::GameObject* g = panel.Get()) g->SetActive(false);
    if (engine::Button* ok = OkButton.Get()) Own(ok->Clicked.Subscribe([this] { ClickOk(); }));
}

// With a count of 3, totals 0, 1 and 2 are new and 3 is not. A missing configuration gives a limit
// of 0, which no total from 0 up falls below.
bool TutorialPanel::IsNewPlayer(int totalGames, const std::optional<GameConfig>& config) {
    return totalGames < (config ? config->tutorialsGameCount : 0);
}

void TutorialPanel::Show() {
    if (IsNewPlayer(services_.users.GetTotalGames(), services_.config.GetConfig())) {
        if (engine::GameObject* g = panel.Get()) g->SetActive(true);
        return;
    }
    ClickOk();
}

// Also reached directly from Show for experienced players, when the panel is already hidden.
// Passing true keeps startGame from asking the card again, which would loop.
void TutorialPanel::ClickOk() {
    if (engine::GameObject* g = panel.Get()) g->SetActive(false);
    if (TitleUI* t = title.Get()) t->startGame(true);
}
