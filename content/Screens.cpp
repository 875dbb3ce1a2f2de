/*
 * Builds the game's screens from layout data and wires them to the player, the services and one
 * another. BuildScreens is the way in: it stacks canvases by sorting order, turns each layout into
 * elements on one of them, and attaches the component that drives those elements. Screens refer to
 * each other through fields, so a link is set only once both ends exist, which fixes much of the
 * build order. The rank gauge is shared by the result, roulette and rank-up screens. Helpers cover
 * the match HUD, the debug panel and the turning light rays.
 */
#include "content/Screens.h"

#include "arena/BallHolderController.h"
#include "arena/ISnowBallInput.h"
#include "arena/input/SwipeControllerView.h"
#include "content/ScreenLayouts.h"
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
#include "screens/MatchingUI.h"
#include "screens/ScreenBuilder.h"
#include "screens/ScreenServices.h"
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
using screens::ScreenBuilder;

// A canvas of screens; its buttons click with the scene's audio.
engine::Transform& Layer(engine::Scene& scene, const char* name, int order, const screens::ScreenServices& services) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, name);
    // Decides which canvas lies on top. BuildScreens uses 0 for the HUD, 10 for screens, 20 for
    // popups, 30 for messages and 100 for pause, so a new layer can go in between without
    // renumbering.
    canvas.sortingOrder = order;
    canvas.expand = true;
    canvas.gameObject().AddComponent<ButtonClick>(services.audio);
    return canvas.transform();
}

// Builds the match HUD. InGameUI sits on an object of its own, while ShowInStates and the swipe
// view sit on the layout's root. Templates, player and camera are filled in before Bind connects
// the layout's elements to the component.
void BuildHud(engine::Scene& scene, engine::Transform& canvas, BallHolderController& player, engine::Camera& camera,
              const screens::ScreenServices& services) {
    screens::BuiltScreen built = ScreenBuilder::Build(scene, canvas, layouts::InGame());
    InGameUI& hud = scene.CreateGameObject("InGameUI").AddComponent<InGameUI>(services);
    hud.nameLabelTemplate = layouts::NameLabel();
    hud.pointerTemplate = layouts::Pointer();
    hud.player = player;
    hud.Camera = camera;
    hud.killBannerShowPos = {-1200, 0, 0};
    hud.killBannerHidePos = {0, 400, 0};
    ScreenBuilder::Bind(built, hud, "InGameUI");
    built.root->AddComponent<ShowInStates>(std::vector<S::State*>{&S::CountDown, &S::Game}, 0.25f);

    SwipeControllerView& steer = built.root->AddComponent<SwipeControllerView>();
    // The swipe view gets the player's own input object, so both work on the same one.
    steer.input = player.Input();
    // The steering elements are optional here: if the layout has no element of that name, the
    // field is left as it was.
    if (engine::GameObject* rig = built.Find("SteerRig")) steer.arrawRig = rig->GetComponent<engine::RectTransform>();
    if (engine::GameObject* arrow = built.Find("SteerArrow")) steer.arraw = *arrow;
}

// The debug panel's widgets for the panel component the scene already has; shown only when the
// configuration switches it on.
void BuildDebugPanel(engine::Scene& scene, engine::Transform& canvas) {
    // A scene without a DebugUI gets no debug widgets at all.
    DebugUI* debug = DebugUI::Instance();
    if (!debug) return;
    screens::BuiltScreen built = ScreenBuilder::Build(scene, canvas, layouts::Debug());
    // Each call pairs an element's name with the field that receives it. Names not found are
    // collected and logged below, and building goes on, so renaming an element in the layout shows
    // up as an error in the log.
    screens::FieldBinder bind(built, "DebugUI");
    bind("DebugPanel", debug->panel)("aiDifficultyText", debug->aiDifficultyText)("ClearDataText", debug->ClearDataText)(
        "DebugButtonGroups", debug->DebugButtonGroups)("ShowDebugButton", debug->ShowDebugButton);
    for (const std::string& missing : bind.missing()) engine::Log::Error("screen layout lacks: " + missing);
    struct Action {
        const char* button;
        void (DebugUI::*run)();
    };
    // Pairs each button's name with the method its click runs; ChangeAIButton, for example, ends
    // in ChangeAIDifficulty. A name that is absent, or whose element has no Button, is skipped
    // without a log entry.
    for (const Action a : {Action{"ShowDebugButton", &DebugUI::ShowDebugButtonGroup}, Action{"CloseDebugButton", &DebugUI::CloseDebugButtonGroup},
                           Action{"ChangeAIButton", &DebugUI::ChangeAIDifficulty}, Action{"ClearDataButton", &DebugUI::clearData}})
        if (engine::GameObject* g = built.Find(a.button))
            if (auto* b = g->GetComponent<engine::Button>())
                debug->Own(b->Clicked.Subscribe([debug = engine::WeakRef<DebugUI>(*debug), run = a.run] {
                    // The handler holds only a weak reference, so a click that comes after the
                    // component is gone does nothing. The method pointer is copied because the
                    // table entry lives only as long as the loop.
                    if (DebugUI* d = debug.Get()) (d->*run)();
                }));
    debug->UpdateAiDifficulty();
    built.root->SetActive(false);
}

// Puts the turning light rays on the element of that name under `root` (shown or not).
void TurnRays(engine::GameObject* root, std::string_view name) {
    if (!root) return;
    std::vector<engine::RectTransform*> all;
    // The true includes inactive objects; without it the rays of a popup that is hidden at this
    // point would be missed.
    root->GetComponentsInChildren(all, true);
    for (engine::RectTransform* rt : all)
        if (rt->gameObject().name == name) rt->gameObject().AddComponent<GuangAnim>();
}

}  // namespace

// Builds all layers and returns the message popup, so that the caller can show messages through
// it. The scene holds the component; the caller gets only a reference.
MessagePopup& BuildScreens(engine::Scene& scene, BallHolderController& player, engine::Camera& camera,
                           const screens::ScreenServices& services) {
    engine::Transform& hud = Layer(scene, "HudCanvas", 0, services);
    engine::Transform& screensLayer = Layer(scene, "ScreenCanvas", 10, services);
    BuildHud(scene, hud, player, camera, services);

    MatchingUI& matching = ScreenBuilder::Make<MatchingUI>(scene, screensLayer, layouts::Matching(), "MatchingUI", services);
    matching.Player = player;
    matching.matchingPlayerRow = layouts::MatchingRow();
    ScreenBuilder::Make<CountDownUI>(scene, screensLayer, layouts::CountDown(), "CountDownUI");

    TitleUI& title = ScreenBuilder::Make<TitleUI>(scene, screensLayer, layouts::Title(), "TitleUI", services);
    title.Player = player;
    // The start button breathes; the badges on the skin and tournament buttons swell now and then.
    if (engine::Button* start = title.StartButton.Get()) start->gameObject().AddComponent<BreathButton>();
    // Either badge may be missing from the layout, hence the null check.
    for (auto* badge : {title.hasNewSkinIcon.Get(), title.tournamentRedPoint.Get()})
        if (badge) badge->AddComponent<NotificationIconMover>();
    // The skin offer is built under the title's root, so it is shown and hidden along with the
    // title. Without that root there is no offer and the title's link to it stays unset.
    if (engine::GameObject* titleRoot = title.screen.Get()) {
        screens::BuiltScreen offer = ScreenBuilder::Build(scene, titleRoot->transform(), layouts::TrySkinOffer());
        TryNewSkinButton& trySkin = scene.CreateGameObject("TryNewSkinButton").AddComponent<TryNewSkinButton>(services);
        trySkin.modelRotation = screens::kFigureFacing;
        trySkin.modelScale = 65;
        ScreenBuilder::Bind(offer, trySkin, "TryNewSkinButton");
        title._tryNewSkinButton = trySkin;
    }
    // The scenery comes from the scene, not from a layout, and may be absent.
    if (engine::GameObject* scenery = scene.Find("TitleScenery")) title.TitleScene = *scenery;
    ScreenBuilder::Make<SuccessUI>(scene, screensLayer, layouts::Success(), "SuccessUI");
    // Built step by step rather than with Make because two components, ResultUI and RankGauge,
    // bind to the same built screen.
    screens::BuiltScreen resultScreen = ScreenBuilder::Build(scene, screensLayer, layouts::Result());
    ResultUI& result = scene.CreateGameObject("ResultUI").AddComponent<ResultUI>(services);
    result.player = player;
    result.orderTemplate = layouts::OrderRow();
    result.starTemplate = layouts::Star();
    ScreenBuilder::Bind(resultScreen, result, "ResultUI");
    RankGauge& gauge = scene.CreateGameObject("RankGauge").AddComponent<RankGauge>(services);
    ScreenBuilder::Bind(resultScreen, gauge, "RankGauge");
    result.gauge = gauge;

    SkinUI& skins = ScreenBuilder::Make<SkinUI>(scene, screensLayer, layouts::Skin(), "SkinUI", services);
    title.skinScreen = skins;
    skins.itemTemplate = layouts::SkinItem();
    skins.colorButtonTemplate = layouts::ColorButton();

    TournamentUI& tournament = ScreenBuilder::Make<TournamentUI>(scene, screensLayer, layouts::Tournament(), "TournamentUI", services);
    tournament.levelTemplate = layouts::TournamentLevel();
    tournament.prizeTemplate = layouts::TournamentPrize();
    // The middle three headers carry a {0} placeholder for a number: with 2 it reads 第2关, "round
    // 2". The others are fixed: the win-streak challenge, the final and the champion's prize.
    tournament.levelHeaderTexts = {"连胜挑战", "第{0}关", "第{0}关", "第{0}关", "决赛", "冠军奖励"};

    RouletteUI& roulette = ScreenBuilder::Make<RouletteUI>(scene, screensLayer, layouts::Roulette(), "RouletteUI", services);
    roulette.player = player;
    roulette.gauge = gauge;
    namespace style = screens::style;
    // The reward handlers capture this pointer by value. They are stored in the roulette itself,
    // so they last no longer than the object they call.
    RouletteUI* wheel = &roulette;
    // The leading numbers add up to 1.0 (0.2 + 0.3 + 0.2 + 0.3). The label and the handler are
    // separate values and must be changed together: the x3 entry has to call RewardOfAddExp(3).
    // The x2 reward appears twice, in different colours.
    roulette.rewards = {
        {0.2f, "额外生命", "", "heart", style::danger, style::paper, [wheel] { wheel->RewardOfAddLife(); }},
        {0.3f, "经验", "x2", "star", style::secondary, style::paper, [wheel] { wheel->RewardOfAddExp(2); }},
        {0.2f, "经验", "x3", "star", style::reward, style::paper, [wheel] { wheel->RewardOfAddExp(3); }},
        {0.3f, "经验", "x2", "star", style::primary, style::paper, [wheel] { wheel->RewardOfAddExp(2); }},
    };

    engine::Transform& popups = Layer(scene, "PopupCanvas", 20, services);
    TutorialPanel& tutorial = ScreenBuilder::Make<TutorialPanel>(scene, popups, layouts::Tutorial(), "TutorialPanel", services);
    // Title and tutorial refer to each other, so both links wait until the second of them exists.
    tutorial.title = title;
    title.tutorial = tutorial;
    ScreenBuilder::Make<SettingUI>(scene, popups, layouts::Setting(), "SettingUI", services);
    RankUpPopup& rankUp = ScreenBuilder::Make<RankUpPopup>(scene, popups, layouts::RankUp(), "RankUpPopup", services);
    NewSkinPopup& newSkin = ScreenBuilder::Make<NewSkinPopup>(scene, popups, layouts::NewSkin(), "NewSkinPopup", services);
    rankUp.newSkins = newSkin;
    rankUp.gauge = gauge;
    // Needs the popup fields that Make has bound, so these calls must come after the screens are
    // made.
    TurnRays(rankUp.popup.Get(), "RankGlow");
    TurnRays(newSkin.popup.Get(), "NewSkinGlow");
    TurnRays(roulette.RewardViewLight.Get(), "RewardViewLight");
    BuildDebugPanel(scene, popups);
    engine::Transform& messages = Layer(scene, "MessageCanvas", 30, services);
    MessagePopup& banner = ScreenBuilder::Make<MessagePopup>(scene, messages, layouts::Message(), "MessagePopup");
    // The tournament screen was made before the banner, so its link is set only now.
    tournament.messages = banner;

    // Above every screen; the panel can open only while its layer shows, during a match.
    engine::Transform& pause = Layer(scene, "PauseCanvas", 100, services);
    // Sits on the canvas object itself, so the whole layer follows the same two states as the HUD.
    pause.gameObject().AddComponent<ShowInStates>(std::vector<S::State*>{&S::CountDown, &S::Game}, 0.0f);
    ScreenBuilder::Make<PauseMenu>(scene, pause, layouts::Pause(), "PauseMenu", services);
    return banner;
}

}  // namespace content
