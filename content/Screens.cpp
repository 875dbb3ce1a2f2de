#include "content/Screens.h"

#include "arena/BallHolderController.h"
#include "arena/ISnowBallInput.h"
#include "arena/input/SwipeControllerView.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/StateManager.h"
#include "screens/BreathButton.h"
#include "screens/EffectButton.h"
#include "screens/GuangAnim.h"
#include "screens/InGameUI.h"
#include "screens/LayoutFile.h"
#include "screens/MatchingUI.h"
#include "screens/ScreenBuilder.h"
#include "screens/RankGauge.h"
#include "screens/ResultUI.h"
#include "screens/RouletteUI.h"
#include "screens/UiStyle.h"
#include "screens/SettingUI.h"
#include "screens/ShowInStates.h"
#include "screens/NewSkinPopup.h"
#include "screens/PauseMenu.h"
#include "screens/SkinUI.h"
#include "screens/TournamentUI.h"
#include "ai/DebugUI.h"
#include "screens/TitleUI.h"
#include "screens/TryNewSkinButton.h"
#include "screens/UiFigure.h"

namespace content {
namespace {

using S = StateManager;
using screens::LayoutFile;
using screens::ScreenBuilder;

// The screen's component, built from its layout file (named after the component).
template <class C>
C& Make(engine::Scene& scene, engine::Transform& parent, const LayoutFile& layout, const char* name) {
    return ScreenBuilder::Make<C>(scene, parent, layout.root, name);
}

engine::Transform& Layer(engine::Scene& scene, const char* name, int order) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, name);
    canvas.sortingOrder = order;
    canvas.expand = true;
    return canvas.transform();
}

void BuildHud(engine::Scene& scene, engine::Transform& canvas, BallHolderController& player, engine::Camera& camera) {
    const LayoutFile layout = LayoutFile::Load("InGameUI");
    screens::BuiltScreen built = ScreenBuilder::Build(scene, canvas, layout.root);
    InGameUI& hud = scene.CreateGameObject("InGameUI").AddComponent<InGameUI>();
    hud.nameLabelTemplate = layout.Template("NameLabel");
    hud.pointerTemplate = layout.Template("Pointer");
    hud.player = player;
    hud.Camera = camera;
    hud.killBannerShowPos = layout.Point("killBannerShowPos", hud.killBannerShowPos);
    hud.killBannerHidePos = layout.Point("killBannerHidePos", hud.killBannerHidePos);
    ScreenBuilder::Bind(built, hud, "InGameUI");
    built.root->AddComponent<ShowInStates>(std::vector<S::State*>{&S::CountDown, &S::Game}, 0.25f);

    SwipeControllerView& steer = built.root->AddComponent<SwipeControllerView>();
    steer.input = player.Input();
    if (engine::GameObject* rig = built.Find("SteerRig")) steer.arrawRig = rig->GetComponent<engine::RectTransform>();
    if (engine::GameObject* arrow = built.Find("SteerArrow")) steer.arraw = *arrow;
}

// The debug panel's widgets for the panel component the scene already has; shown only when the
// configuration switches it on.
void BuildDebugPanel(engine::Scene& scene, engine::Transform& canvas) {
    DebugUI* debug = DebugUI::Instance();
    if (!debug) return;
    screens::BuiltScreen built = ScreenBuilder::Build(scene, canvas, LayoutFile::Load("DebugUI").root);
    screens::FieldBinder bind(built, "DebugUI");
    bind("DebugPanel", debug->panel)("aiDifficultyText", debug->aiDifficultyText)("ClearDataText", debug->ClearDataText)(
        "DebugButtonGroups", debug->DebugButtonGroups)("ShowDebugButton", debug->ShowDebugButton);
    for (const std::string& missing : bind.missing()) engine::Log::Error("screen layout lacks: " + missing);
    struct Action {
        const char* button;
        void (DebugUI::*run)();
    };
    for (const Action a : {Action{"ShowDebugButton", &DebugUI::ShowDebugButtonGroup}, Action{"CloseDebugButton", &DebugUI::CloseDebugButtonGroup},
                           Action{"ChangeAIButton", &DebugUI::ChangeAIDifficulty}, Action{"ClearDataButton", &DebugUI::clearData}})
        if (engine::GameObject* g = built.Find(a.button))
            if (auto* b = g->GetComponent<engine::Button>())
                debug->Own(b->Clicked.Subscribe([debug = engine::WeakRef<DebugUI>(*debug), run = a.run] {
                    if (DebugUI* d = debug.Get()) (d->*run)();
                }));
    debug->UpdateAiDifficulty();
    built.root->SetActive(false);
}

// Puts the turning light rays on the element of that name under `root` (shown or not).
void TurnRays(engine::GameObject* root, std::string_view name) {
    if (!root) return;
    std::vector<engine::RectTransform*> all;
    root->GetComponentsInChildren(all, true);
    for (engine::RectTransform* rt : all)
        if (rt->gameObject().name == name) rt->gameObject().AddComponent<GuangAnim>();
}

}  // namespace

void BuildScreens(engine::Scene& scene, BallHolderController& player, engine::Camera& camera) {
    engine::Transform& hud = Layer(scene, "HudCanvas", 0);
    engine::Transform& screensLayer = Layer(scene, "ScreenCanvas", 10);
    BuildHud(scene, hud, player, camera);

    const LayoutFile matchingLayout = LayoutFile::Load("MatchingUI");
    MatchingUI& matching = Make<MatchingUI>(scene, screensLayer, matchingLayout, "MatchingUI");
    matching.Player = player;
    matching.matchingPlayerRow = matchingLayout.Template("MatchingRow");
    Make<CountDownUI>(scene, screensLayer, LayoutFile::Load("CountDownUI"), "CountDownUI");

    const LayoutFile titleLayout = LayoutFile::Load("TitleUI");
    TitleUI& title = Make<TitleUI>(scene, screensLayer, titleLayout, "TitleUI");
    title.Player = player;
    // The start button breathes; the badges on the skin and tournament buttons swell now and then.
    if (engine::Button* start = title.StartButton.Get()) start->gameObject().AddComponent<BreathButton>();
    for (auto* badge : {title.hasNewSkinIcon.Get(), title.tournamentRedPoint.Get()})
        if (badge) badge->AddComponent<NotificationIconMover>();
    if (engine::GameObject* titleRoot = title.screen.Get()) {
        screens::BuiltScreen offer = ScreenBuilder::Build(scene, titleRoot->transform(), titleLayout.Template("TrySkinOffer"));
        TryNewSkinButton& trySkin = scene.CreateGameObject("TryNewSkinButton").AddComponent<TryNewSkinButton>();
        trySkin.modelRotation = screens::kFigureFacing;
        trySkin.modelScale = static_cast<int>(titleLayout.Number("trySkinFigureScale", static_cast<float>(trySkin.modelScale)));
        ScreenBuilder::Bind(offer, trySkin, "TryNewSkinButton");
        title._tryNewSkinButton = trySkin;
    }
    if (engine::GameObject* scenery = scene.Find("TitleScenery")) title.TitleScene = *scenery;
    Make<SuccessUI>(scene, screensLayer, LayoutFile::Load("SuccessUI"), "SuccessUI");
    const LayoutFile resultLayout = LayoutFile::Load("ResultUI");
    screens::BuiltScreen resultScreen = ScreenBuilder::Build(scene, screensLayer, resultLayout.root);
    ResultUI& result = scene.CreateGameObject("ResultUI").AddComponent<ResultUI>();
    result.player = player;
    result.orderTemplate = resultLayout.Template("OrderRow");
    result.starTemplate = resultLayout.Template("Star");
    ScreenBuilder::Bind(resultScreen, result, "ResultUI");
    RankGauge& gauge = scene.CreateGameObject("RankGauge").AddComponent<RankGauge>();
    ScreenBuilder::Bind(resultScreen, gauge, "RankGauge");

    const LayoutFile skinLayout = LayoutFile::Load("SkinUI");
    SkinUI& skins = Make<SkinUI>(scene, screensLayer, skinLayout, "SkinUI");
    skins.itemTemplate = skinLayout.Template("SkinItem");
    skins.colorButtonTemplate = skinLayout.Template("ColorButton");

    const LayoutFile tournamentLayout = LayoutFile::Load("TournamentUI");
    TournamentUI& tournament = Make<TournamentUI>(scene, screensLayer, tournamentLayout, "TournamentUI");
    tournament.levelTemplate = tournamentLayout.Template("TournamentLevel");
    tournament.prizeTemplate = tournamentLayout.Template("TournamentPrize");
    tournament.levelHeaderTexts = tournamentLayout.Texts("levelHeaders");

    RouletteUI& roulette = Make<RouletteUI>(scene, screensLayer, LayoutFile::Load("RouletteUI"), "RouletteUI");
    roulette.player = player;
    namespace style = screens::style;
    RouletteUI* wheel = &roulette;
    roulette.rewards = {
        {0.2f, "额外生命", "", "heart", style::danger, style::paper, [wheel] { wheel->RewardOfAddLife(); }},
        {0.3f, "经验", "x2", "star", style::secondary, style::paper, [wheel] { wheel->RewardOfAddExp(2); }},
        {0.2f, "经验", "x3", "star", style::reward, style::paper, [wheel] { wheel->RewardOfAddExp(3); }},
        {0.3f, "经验", "x2", "star", style::primary, style::paper, [wheel] { wheel->RewardOfAddExp(2); }},
    };

    engine::Transform& popups = Layer(scene, "PopupCanvas", 20);
    Make<TutorialPanel>(scene, popups, LayoutFile::Load("TutorialPanel"), "TutorialPanel");
    Make<SettingUI>(scene, popups, LayoutFile::Load("SettingUI"), "SettingUI");
    RankUpPopup& rankUp = Make<RankUpPopup>(scene, popups, LayoutFile::Load("RankUpPopup"), "RankUpPopup");
    NewSkinPopup& newSkin = Make<NewSkinPopup>(scene, popups, LayoutFile::Load("NewSkinPopup"), "NewSkinPopup");
    TurnRays(rankUp.popup.Get(), "RankGlow");
    TurnRays(newSkin.popup.Get(), "NewSkinGlow");
    TurnRays(roulette.RewardViewLight.Get(), "RewardViewLight");
    BuildDebugPanel(scene, popups);
    engine::Transform& messages = Layer(scene, "MessageCanvas", 30);
    Make<MessagePopup>(scene, messages, LayoutFile::Load("MessagePopup"), "MessagePopup");

    // Above every screen; the panel can open only while its layer shows, during a match.
    engine::Transform& pause = Layer(scene, "PauseCanvas", 100);
    pause.gameObject().AddComponent<ShowInStates>(std::vector<S::State*>{&S::CountDown, &S::Game}, 0.0f);
    Make<PauseMenu>(scene, pause, LayoutFile::Load("PauseMenu"), "PauseMenu");
}

}  // namespace content
