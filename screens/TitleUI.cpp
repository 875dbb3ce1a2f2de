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
#include "screens/SkinUI.h"
#include "storage/KeyValueStore.h"

using S = StateManager;

namespace {
void SetShown(engine::WeakRef<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* g = ref.Get()) g->SetActive(on);
}
template <class C>
void SetShown(engine::WeakRef<C>& ref, bool on) {
    if (C* c = ref.Get()) c->gameObject().SetActive(on);
}
template <class F>
void OnClick(engine::Component& owner, engine::WeakRef<engine::Button>& button, F action) {
    if (engine::Button* b = button.Get()) owner.Own(b->Clicked.Subscribe(action));
}
}  // namespace

bool TitleUI::NeedsConfirm(int lifeCount, int continuousFailTimes, std::int64_t notPromptTime, std::int64_t now) {
    const bool silencedToday = notPromptTime != 0 && notPromptTime / Utils::DAY_IN_MILLIS == now / Utils::DAY_IN_MILLIS;
    return lifeCount <= 0 && continuousFailTimes >= 2 && !silencedToday;
}

void TitleUI::Start() {
    SetShown(Blind, true);
    SetShown(TitleScene, true);
    dataStore = &KeyValueStore::Get("DefaultKVS");
    const std::string name = dataStore->Get<std::string>("PlayerName");
    if (BallHolderController* p = Player.Get(); p && !name.empty()) p->PlayerName = name;
    if (engine::InputField* field = PlayerNameField.Get()) {
        BallHolderController* p = Player.Get();
        field->SetText(p ? p->PlayerName : name);
        Own(field->EditEnded.Subscribe([this](const std::string&) { OnChangedName(); }));
    }
    SetShown(tournamentButton, false);
    UpdateTournamentButton();
    Own(ConfigManager::OnRefreshTournamentButton.Subscribe([this](engine::Unit) { UpdateTournamentButton(); }));

    Own(S::Title.OnStart().Subscribe([this] { EnterTitle(); }));
    Own(S::Matching.OnStart().Subscribe([this] { SetShown(screen, false); }));
    Own(S::CountDown.OnStart().Subscribe([this] { SetShown(TitleScene, false); }));
    OnClick(*this, OpenSettingButton, [] { S::Title.ShiftTo(S::SettingUI); });
    OnClick(*this, PreviousRewardButton, [this] { ExtraLifeOffer(); });
    OnClick(*this, StartButton, [this] { OnClickStartButton(); });
    OnClick(*this, SkinButton, [this] { OnClickSkinButton(); });
    OnClick(*this, tournamentButton, [this] { OnClickTournamentButton(); });
    OnClick(*this, AdStartButton, [this] { adStart(); });
    OnClick(*this, DirectStartButton, [this] { startGame(); });
    OnClick(*this, NotPromptButton, [this] { todayNotPromptClick(); });
    // The skin and tournament screens cover the title while they are up.
    for (S::State* cover : {&S::SkinUI, &S::Tournament}) {
        Own(cover->OnStart().Subscribe([this] { SetShown(screen, false); }));
        Own(cover->OnEnd().Subscribe([this] { SetShown(screen, S::current == &S::Title); }));
    }
    Own(S::Back.OnStart().Subscribe([] {
        if (SkinManager* skins = SkinManager::Instance()) skins->ResetSkin();
    }));
    SetShown(screen, S::current == &S::Title);
}

void TitleUI::EnterTitle() {
    SetShown(confirmPanel, false);
    SetShown(TitleScene, true);
    SetShown(Blind, false);
    SetShown(screen, true);
    SetShown(hasNewSkinIcon, SkinUI::Instance() && SkinUI::Instance()->HasUnusedSkin());
    BallHolderController* p = Player.Get();
    SettingManager* settings = SettingManager::Instance();
    if (!p || p->LifeCount <= 0) {
        SetShown(PreviousRewardButton, settings && settings->EnablePrevLifeSaverReward());
        SetShown(ExtendLifeViewer, false);
    } else {
        SetShown(PreviousRewardButton, false);
        DropLifeViewer();
    }
    GameRuleController* rules = GameRuleController::Instance();
    if (rules && rules->isTournament) S::Title.ShiftTo(S::Tournament);
}

// The spare-life badge drops in from above and settles with a wobble.
void TitleUI::DropLifeViewer() {
    engine::GameObject* viewer = ExtendLifeViewer.Get();
    if (!viewer) return;
    viewer->SetActive(true);
    lifeDrop_.Kill(true);
    engine::Transform& t = viewer->transform();
    const engine::Vec3 rest = t.localPosition();
    t.SetLocalPosition(rest + engine::Vec3{0, 120, 0});
    lifeDrop_ = engine::tween::MoveLocal(t, rest, 1.2f).SetEase(engine::Ease::OutElastic);
}

void TitleUI::Update() {
    if (S::current != &S::Title) return;
    const TournamentManager* tournament = TournamentManager::IsInstantiated() ? TournamentManager::Instance() : nullptr;
    SetShown(tournamentRedPoint, tournament && !tournament->isChallengeCD());
}

void TitleUI::OnClickStartButton() {
    BallHolderController* p = Player.Get();
    const int lives = p ? p->LifeCount : 0;
    const int fails = ScoreManager::Instance() ? ScoreManager::Instance()->continuousFailTimes() : 0;
    const std::int64_t silenced = UserDataManager::Instance().Data().startGameNotPromptTime;
    if (!NeedsConfirm(lives, fails, silenced, Utils::CurrentTimeMillis())) {
        startGame(false);
        return;
    }
    SetShown(todayNotPromptCheck, false);
    SetShown(confirmPanel, true);
}

void TitleUI::startGame(bool skipTutorial) {
    if (!skipTutorial) {
        if (TutorialPanel* tutorial = TutorialPanel::Instance()) tutorial->Show();
        return;
    }
    SetShown(confirmPanel, false);
    if (GameRuleController* rules = GameRuleController::Instance()) rules->isTournament = false;
    S::Title.ShiftTo(S::Matching);
    if (ConfigManager* config = ConfigManager::Instance())
        if (engine::InputField* field = PlayerNameField.Get()) config->AsyncLogin(field->text());
}

void TitleUI::adStart() {
    screens::RewardFlows::Instance().ShowRewardAd(
        [this] {
            if (BallHolderController* p = Player.Get()) p->LifeCount += 1;
            startGame(false);
        },
        nullptr, "HomePromptLife");
}

void TitleUI::todayNotPromptClick() {
    UserData& data = UserDataManager::Instance().Data();
    if (Utils::isSameDay(data.startGameNotPromptTime)) {
        SetShown(todayNotPromptCheck, false);
        data.startGameNotPromptTime = 0;
    } else {
        SetShown(todayNotPromptCheck, true);
        data.startGameNotPromptTime = Utils::CurrentTimeMillis();
    }
    UserDataManager::Instance().SaveData();
}

void TitleUI::ExtraLifeOffer() {
    screens::RewardFlows::Instance().ShowRewardWhenGetExtendLife(
        [this] {
            BallHolderController* p = Player.Get();
            if (!p || p->LifeCount != 0) return;
            DropLifeViewer();
            p->LifeCount += 1;
            SetShown(PreviousRewardButton, false);
        },
        nullptr);
}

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

void TitleUI::UpdateTournamentButton() {
    ConfigManager* config = ConfigManager::IsInstantiated() ? ConfigManager::Instance() : nullptr;
    const bool on = config && config->GetConfig() && config->GetConfig()->tournamentOn;
    SetShown(tournamentButton, on);
    // Alone, the skin button takes the middle of the row.
    if (engine::Button* skin = SkinButton.Get())
        if (auto* rt = skin->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({on ? -230.0f : 0.0f, 0});
}

void TutorialPanel::Start() {
    if (engine::GameObject* g = panel.Get()) g->SetActive(false);
    if (engine::Button* ok = OkButton.Get()) Own(ok->Clicked.Subscribe([this] { ClickOk(); }));
}

void TutorialPanel::Show() {
    ConfigManager* config = ConfigManager::IsInstantiated() ? ConfigManager::Instance() : nullptr;
    const int threshold = config && config->GetConfig() ? config->GetConfig()->tutorialsGameCount : 0;
    if (UserDataManager::Instance().GetTotalGames() < threshold) {
        if (engine::GameObject* g = panel.Get()) g->SetActive(true);
        return;
    }
    ClickOk();
}

void TutorialPanel::ClickOk() {
    if (engine::GameObject* g = panel.Get()) g->SetActive(false);
    if (TitleUI* title = TitleUI::Instance()) title->startGame(true);
}
