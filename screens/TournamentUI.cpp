/*
 * Builds one widget per ladder level in Start and afterwards only redraws them from
 * TournamentManager's data, at each start of the Tournament state and on every frame while it is
 * current. Presses go straight to the manager and nothing is read back at once; the next redraw
 * shows the outcome. The last level built is the prize level, which alone gets the prize display
 * bound and filled.
 */
#include "screens/TournamentUI.h"

#include "arena/Model.h"
#include "arena/ModelViewer.h"
#include "config/Utils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/StateManager.h"
#include "progression/TournamentManager.h"
#include "progression/UserData.h"
#include "progression/SkinCatalogue.h"
#include "screens/ScreenBuilder.h"
#include "screens/ScreenServices.h"
#include "screens/ScreenText.h"
#include "screens/SettingUI.h"
#include "screens/UiFigure.h"
#include "screens/Visibility.h"

using S = StateManager;

namespace {
constexpr float kLevelGap = 18;  // canvas units between two levels
}  // namespace

// Needs the prize fields bound first. It fills both prize displays once, and refreshLevel later
// chooses between them.
void TournamentLevelUI::BuildPrize(const screens::ScreenServices& services) {
    if (engine::GameObject* holder = prize.modelHolder.Get()) {
        // Old figures go first, so a repeated call does not stack a second one on the holder.
        screens::ClearUiFigures(*holder);
        // Without a tournament skin the holder stays empty, and the texts below are still written.
        if (User::Skin* skin = services.skinBook.GetTournamentSkin())
            if (Model* figure = screens::MakeUiFigure(services.skins, *holder, *skin, {{0, 0, 0}, screens::kFigureFacing, Prize::figureScale}))
                figure->gameObject().AddComponent<ModelViewer>();
    }
    if (engine::Text* t = prize.expBonusText.Get()) t->text = screens::Format(screens::Tr("经验: +{0}"), TournamentManager::kBonusExp);
    // The full length of one day as a fixed text, not a running countdown.
    if (engine::Text* t = prize.doubleExpText.Get())
        t->text = screens::Format(screens::Tr("双倍经验时间:{0}"), Utils::formatLeftTime(Utils::DAY_IN_MILLIS));
}

// With `current` 2, levels 0 and 1 are drawn as passed, level 2 carries the flag and level 3 looks
// normal. Everything is set in both directions, so a level also returns to normal when the ladder
// falls back.
void TournamentLevelUI::refreshLevel(int current, const std::string* left, int prizesTaken) {
    const bool passed = levelIndex < current;
    if (engine::Image* t = top.Get()) t->color = passed ? passTopColor : normalTopColor;
    if (engine::Image* m = main.Get()) m->color = passed ? passColor : normalColor;
    if (engine::Text* t = text.Get()) t->text = passed ? screens::Tr("挑战成功") : levelName;
    // The prize level never carries the flag, even when it is the current one.
    screens::Show(flag, levelIndex == current && !prizeLevel);
    // The first level shows no countdown even when a time is given.
    screens::Show(countdownContainer, left != nullptr && levelIndex != 0 && levelIndex == current);
    if (left)
        if (engine::Text* t = countdownText.Get()) t->text = *left;
    if (!prizeLevel) return;
    // The skin until the first prize is taken; the experience after it.
    const bool skinPrize = prizesTaken <= 0;
    screens::Show(prize.modelHolder, skinPrize);
    screens::Show(prize.expBonusContainer, !skinPrize);
    // The title sits higher over the figure, at 458, than over the experience text, at 320.
    if (engine::RectTransform* title = prize.bonusTitleText.Get())
        title->SetAnchoredPosition(skinPrize ? Prize::titleOverFigure : Prize::titleOverExperience);
}

void TournamentUI::Start() {
    screens::Show(screen, false);
    TournamentManager& ladder = services_.tournament;
    const int count = ladder.levelCount;
    if (engine::RectTransform* base = levelBase.Get()) {
        // The loop index becomes levelIndex, which refreshLevel compares with the ladder's current
        // level, so both count from 0.
        for (int i = 0; i < count; ++i) {
            screens::BuiltScreen built = screens::ScreenBuilder::Build(scene(), base->transform(), levelTemplate);
            TournamentLevelUI& level = built.root->AddComponent<TournamentLevelUI>();
            // Binding comes before anything is written to the level, as its widget references are
            // empty until then.
            screens::ScreenBuilder::Bind(built, level, "TournamentLevelUI");
            level.levelIndex = i;
            level.prizeLevel = i == count - 1;
            if (level.prizeLevel) {
                // Built under the level's own root, so the prize moves with that level when it is
                // placed below.
                screens::BuiltScreen prize = screens::ScreenBuilder::Build(scene(), built.root->transform(), prizeTemplate);
                screens::ScreenBuilder::Bind(prize, level.prize, "TournamentPrize");
                level.BuildPrize(services_);
            }
            level.levelName = level.prizeLevel ? screens::Tr("决赛") : screens::Format(screens::Tr("第{0}关"), i + 1);
            // Centres the column on its parent. With 5 levels of height 100 the step is 118, so
            // level 0 lies at -236, level 2 at 0 and level 4 at 236.
            if (auto* rt = built.root->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({0, (static_cast<float>(i) - (count - 1) * 0.5f) * (rt->sizeDelta.y + kLevelGap)});
            levels.emplace_back(level);
        }
    }
    // Redraws in the same step as showing, so the screen does not appear with values from the last
    // visit.
    Own(S::Tournament.OnStart().Subscribe([this] {
        screens::Show(screen, true);
        refreshUI();
    }));
    Own(S::Tournament.OnEnd().Subscribe([this] { screens::Show(screen, false); }));
    auto bind = [this](engine::WeakRef<engine::Button>& button, auto action) {
        if (engine::Button* b = button.Get()) Own(b->Clicked.Subscribe(action));
    };
    // Capturing `ladder` by reference binds to the manager itself, so the handlers stay valid
    // after Start returns, as long as the manager lives. Both start buttons share this call;
    // refreshUI shows at most one of them.
    auto start = [&ladder] { ladder.StartGame(); };
    bind(startButton, start);
    bind(adStartButton, start);
    bind(BackButton, [&ladder] { ladder.OnBackClick(); });
    bind(getBonusButton, [&ladder] { ladder.getBonus(); });
    Own(ladder.OnBonusMessage.Subscribe([this](const std::string& message) {
        if (MessagePopup* popup = messages.Get()) popup->ShowMessage(message);
    }));
}

void TournamentUI::Update() {
    if (S::current == &S::Tournament) refreshUI();
}

// The start buttons are first set by the cool-down alone, and the block at the end overrides them
// once the top is beaten, so that block has to stay last.
void TournamentUI::refreshUI() {
    TournamentManager& ladder = services_.tournament;
    const bool cd = ladder.isChallengeCD();
    screens::Show(leftCDTimeContainer, cd);
    screens::Show(adStartButton, cd);
    screens::Show(startButton, !cd);
    if (cd)
        if (engine::Text* t = leftCDTimeText.Get()) t->text = Utils::formatLeftTime(ladder.getTournamentCDLeftTime());
    const std::optional<std::int64_t> left = ladder.CheckLevelTime();
    const int current = ladder.getData().currentTournamentLevel;
    if (engine::Text* t = statusText.Get()) {
        // A negative level uses the first header. Level 2 picks the third header and passes it the
        // number 3; a level past the list gives an empty text.
        const std::size_t i = static_cast<std::size_t>(std::max(current, 0));
        t->text = i < levelHeaderTexts.size() ? screens::Format(screens::Tr(levelHeaderTexts[i]), current + 1) : "";
    }
    // Kept in a local because the levels receive a pointer to it; a null pointer tells them there
    // is no time to show.
    const std::string leftText = left ? Utils::formatLeftTime(*left) : std::string();
    const int prizesTaken = ladder.getData().tournamentTimes;
    for (auto& ref : levels)
        if (TournamentLevelUI* level = ref.Get()) level->refreshLevel(current, left ? &leftText : nullptr, prizesTaken);
    const bool beaten = ladder.TopBeaten();
    screens::Show(getBonusButton, beaten);
    if (beaten) {
        screens::Show(startButton, false);
        screens::Show(adStartButton, false);
    }
}
