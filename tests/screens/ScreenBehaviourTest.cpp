// The screens in the running game, driven by taps and keys: the title's confirmation panel and its
// "not today" choice, keyboard navigation into a match, the matching rows' figures, the kill banner
// and streak caption, the result's own entry found by identity, the settings' tab group, toggles
// and volume rows, the message banner, the new-skin queue, the rating prompt after a win, the
// layout check that names a missing field, and the tutorial card against a served configuration's
// count.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <ostream>
#include <string>

#include "arena/GameAudioManager.h"
#include "arena/GameRuleController.h"
#include "arena/Model.h"
#include "arena/ModelViewer.h"
#include "arena/NameAnchor.h"
#include "arena/input/DirectionGuide.h"
#include "arena/SettingManager.h"
#include "arena/SoundVolumes.h"
#include "config/ConfigManager.h"
#include "screens/ScreenText.h"
#include "config/LangText.h"
#include "config/Utils.h"
#include "content/data/SkinFigures.h"
#include "content/desktop/DesktopDevice.h"
#include "device/VibrationManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SavingSwitch.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"
#include "progression/ScoreManager.h"
#include "progression/UserDataManager.h"
#include "screens/EffectButton.h"
#include "screens/GuangAnim.h"
#include "progression/SkinManager.h"
#include "progression/SkinCatalogue.h"
#include "screens/InGameUI.h"
#include "screens/MatchingUI.h"
#include "screens/NewSkinPopup.h"
#include "screens/RankGauge.h"
#include "screens/ResultUI.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenBuilder.h"
#include "screens/SettingUI.h"
#include "screens/TitleUI.h"
#include "screens/TryNewSkinButton.h"
#include "screens/UiFigure.h"
#include "storage/IOUtility.h"
#include "storage/KeyValueStore.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StepUntil.h"

using S = StateManager;

namespace {
// Asks about the whole chain of parents, so an element switched on under a hidden panel counts as
// not active.
bool Active(engine::GameObject& g) { return g.activeInHierarchy(); }

// The smallest target that ScreenBuilder::Bind accepts: weak references to elements, and a
// BindFields that pairs each with its layout name.
struct NeedsTwoFields {
    engine::WeakRef<engine::Text> title;
    engine::WeakRef<engine::Button> ok;
    // A template, so any binder will do as long as its call operator returns something that can be
    // called again for the next field.
    template <class B>
    void BindFields(B& bind) {
        bind("title", title)("ok", ok);
    }
};
}  // namespace

TEST_F(GameScreens, AfterTwoFailuresTheStartButtonAsksAndNotTodaySavesAndClearsTheSilence) {
    // Two failures in a row and no life in hand are set directly, which spares the test from
    // playing and losing two matches.
    services().score.SetContinuousFailTimes(2);
    player().LifeCount = 0;
    Tap("StartButton");
    EXPECT_TRUE(S::current == &S::Title);
    ASSERT_TRUE(Active(Named("confirmPanel")));
    EXPECT_FALSE(Active(Named("todayNotPromptCheck")));

    Tap("NotPromptButton");
    EXPECT_TRUE(Active(Named("todayNotPromptCheck")));
    // The choice is stored as the time it was made, and the silence holds while that time falls on
    // the current day. Pressing again writes 0, which clears it.
    EXPECT_TRUE(Utils::isSameDay(services().users.Data().startGameNotPromptTime));
    Tap("NotPromptButton");
    EXPECT_FALSE(Active(Named("todayNotPromptCheck")));
    EXPECT_EQ(services().users.Data().startGameNotPromptTime, 0);

    // No video is ready: the panel stays and no life is added.
    Tap("AdStartButton");
    EXPECT_TRUE(Active(Named("confirmPanel")));
    EXPECT_EQ(player().LifeCount, 0);

    // Starting directly needs neither a video nor a life, and it closes the panel on the way to
    // matching.
    Tap("DirectStartButton");
    EXPECT_TRUE(S::current == &S::Matching);
    EXPECT_FALSE(Active(Named("confirmPanel")));
}

TEST_F(GameScreens, KeysMoveThroughTheTitleAndReturnStartsTheMatch) {
    Key(engine::Key::Tab);  // the first button in the title's order: start
    Key(engine::Key::Enter);
    EXPECT_TRUE(S::current == &S::Matching);
    ASSERT_TRUE(StepTo(S::CountDown, 5)) << "the matching screen moves on by itself";
    ASSERT_TRUE(StepTo(S::Game, 3));
}

namespace {
// The pieces of a figure by name and colour, in order: two figures look alike when these match.
std::vector<std::pair<std::string, engine::Color>> Look(Model& figure) {
    // The flag takes in inactive pieces too, so a figure in a row that has not opened yet can
    // still be compared.
    std::vector<engine::MeshRenderer*> pieces;
    figure.gameObject().GetComponentsInChildren(pieces, true);
    std::vector<std::pair<std::string, engine::Color>> look;
    // Only the first material of each piece is read. The order of the pieces counts as well, since
    // the lists are compared element by element.
    for (engine::MeshRenderer* p : pieces) look.emplace_back(p->gameObject().name, p->sharedMaterial(0)->color());
    return look;
}
}  // namespace

TEST_F(GameScreens, EachMatchingRowShowsACopyOfItsContestantsFigureAndTheContestantStaysInTheArena) {
    Tap("StartButton");
    ASSERT_TRUE(S::current == &S::Matching);
    engine().StepFrames(3);
    MatchingUI& matching = *scene().FindObjectOfType<MatchingUI>();
    // The player comes first, then the opponents in the rules' order. The rows are compared by
    // index, so this must be the order in which the matching screen fills them.
    std::vector<BallHolderController*> contestants{&player()};
    for (const auto& e : services().rules.ActiveEnemies()) contestants.push_back(e.Get());
    // With fewer than three contestants a mix-up between the opponents' rows could go unnoticed.
    ASSERT_GE(contestants.size(), 3u);
    ASSERT_EQ(matching.modelAnchors.size(), contestants.size());

    std::vector<engine::MeshRenderer*> shownPieces;
    for (std::size_t i = 0; i < contestants.size(); ++i) {
        Model& own = *contestants[i]->model.Get();
        std::vector<Model*> shown;
        matching.modelAnchors[i].Get()->GetComponentsInChildren(shown, true);
        ASSERT_EQ(shown.size(), 1u) << "row " << i;
        // The row must hold a copy: moving the contestant's own figure here would take it out of
        // the arena.
        EXPECT_NE(shown[0], &own);
        EXPECT_EQ(Look(*shown[0]), Look(own)) << "row " << i << " wears its contestant's skin and colour";
        EXPECT_TRUE(own.transform().IsChildOf(contestants[i]->transform())) << "row " << i;
        shown[0]->gameObject().GetComponentsInChildren(shownPieces, true);
    }
    // Every row open: each draws its figure in the 2D layer, the scene camera none of them.
    for (int i = 0; i < 60 * 15 && !matching.matchingPlayerRows.back().Get()->activeSelf(); ++i) engine().StepFrames(1);
    // The loop above ends when the last row opens or after 900 frames. If matching had already
    // moved on, the frame inspected below would belong to another screen.
    ASSERT_TRUE(S::current == &S::Matching);
    engine().StepFrames(15);  // the last row has opened out
    // One figure for each contestant, counted by the renderer itself, so a copy that exists but is
    // not drawn fails here.
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, static_cast<int>(contestants.size()));
    // Each item of the scene camera's frame names the renderer it came from, so a copy drawn twice
    // shows up by its id.
    for (const engine::DrawItem& item : engine().graphics().lastFrameData().items)
        for (const engine::MeshRenderer* piece : shownPieces) ASSERT_NE(item.source, piece->id()) << "drawn by the scene camera too";

    ASSERT_TRUE(StepTo(S::CountDown, 5));
    engine().StepFrames(1);
    for (const auto& anchor : matching.modelAnchors) {
        std::vector<Model*> shown;
        // Asked without the inactive flag this time: copies that were put away are only switched
        // off and may still hang under the anchor.
        anchor.Get()->GetComponentsInChildren(shown);
        EXPECT_TRUE(shown.empty()) << "copies put away";
    }
}

TEST_F(GameScreens, AFigureCopyShownAgainIsTheKeptOneInItsOriginalsNewColourAndGoesWithItsOriginal) {
    // The figure data is loaded once, when the lambda is created, and serves both originals made
    // in this test.
    auto makeOriginal = [this, figures = content::FigureLooks::Load()](engine::Color colour) -> Model& {
        Model& m = content::MakeSkinFigure(scene(), nullptr, {}, figures);
        m.SetBodyColor(colour);
        return m;
    };
    Model& original = makeOriginal({1, 0, 0, 1});
    engine::GameObject& rowA = scene().CreateGameObject("RowA");
    engine::GameObject& rowB = scene().CreateGameObject("RowB");
    screens::UiFigureCopies copies;
    Model* first = copies.Show(rowA, original, {});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetColor(), (engine::Color{1, 0, 0, 1}));
    // PutAway hides the copy and keeps it, which is what lets the next Show reuse it.
    copies.PutAway();
    EXPECT_FALSE(first->gameObject().activeSelf());

    // The original changes colour while its copy is hidden, so the next Show has to bring the copy
    // up to date and not merely switch it on.
    original.SetBodyColor({0, 0, 1, 1});
    Model* again = copies.Show(rowB, original, {});
    EXPECT_EQ(again, first) << "kept, not built again";
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_TRUE(again->transform().IsChildOf(rowB.transform()));
    EXPECT_EQ(again->GetColor(), (engine::Color{0, 0, 1, 1}));
    // The kept copy is in use in row B at this point, so another Show of the same original must
    // build a second one.
    EXPECT_NE(copies.Show(rowA, original, {}), first) << "a second row of the same original gets its own copy";

    // The raw pointer says nothing once its object is destroyed; the weak reference turns empty
    // and can be tested.
    const engine::WeakRef<Model> kept(first);
    copies.PutAway();
    scene().Destroy(original.gameObject());
    engine().StepFrames(1);
    // The orphaned copy is checked after a further Show, for a different original, and one more
    // frame in which the destruction can take effect.
    copies.Show(rowA, makeOriginal({0, 1, 0, 1}), {});
    engine().StepFrames(1);
    EXPECT_FALSE(kept) << "a copy whose original is gone is destroyed";
}

// OnKillHappen takes the killer's name, the victim's name, whether the killer is the player, and
// the length of the streak. Banner and caption are judged apart: the banner shows for anyone's
// kill, the caption only for the player's.
TEST_F(GameScreens, TheKillBannerRestartsOnEveryKillAndOnlyThePlayersMultiKillsShowAStreak) {
    Tap("StartButton");
    ASSERT_TRUE(StepTo(S::Game, 10));
    InGameUI& hud = Screen<InGameUI>();
    auto& banner = *Named("killBanner").GetComponent<engine::RectTransform>();
    // The start position is cut down to two components to match the banner's anchored position.
    const engine::Vec2 showPos{hud.killBannerShowPos.x, hud.killBannerShowPos.y};

    hud.OnKillHappen("me", "first", true, 2);
    Seconds(0.6);
    EXPECT_NEAR(banner.anchoredPosition().x, 0, 1) << "slid in";
    {
        const engine::Rect rest = banner.ScreenRect();
        const engine::Rect kills = Named("KillsPanel").GetComponent<engine::RectTransform>()->ScreenRect();
        // Window pixels grow upwards from the bottom edge.
        EXPECT_LE(rest.y + rest.height, engine::Screen::size().y) << "the whole banner is on screen";
        // With y growing upwards, "below" means that the banner's top edge is no higher than the
        // counters' lower edge.
        EXPECT_LE(rest.y + rest.height, kills.y) << "below the counters, not over them";
    }
    EXPECT_TRUE(hud.streakShown());
    EXPECT_EQ(Named("killSeqCountText").GetComponent<engine::Text>()->text, "双杀");

    // No frame passes between this call and the next checks, so the banner's jump back and the
    // hiding of the caption must happen inside the call and not in a later update.
    hud.OnKillHappen("me", "second", true, 3);
    EXPECT_EQ(banner.anchoredPosition(), showPos) << "a new kill restarts the banner from its start";
    EXPECT_FALSE(hud.streakShown()) << "and hides the running caption first";
    EXPECT_EQ(Named("victimNameText").GetComponent<engine::Text>()->text, "second");
    Seconds(0.6);
    EXPECT_EQ(Named("killSeqCountText").GetComponent<engine::Text>()->text, "三杀");

    // A streak of four would earn a caption if the count alone decided; the false flag must hold
    // it back.
    hud.OnKillHappen("bot", "third", false, 4);
    Seconds(0.6);
    EXPECT_FALSE(hud.streakShown()) << "an opponent's multi-kill shows no caption";
    EXPECT_EQ(Named("killerNameText").GetComponent<engine::Text>()->text, "bot");
}

// A landscape window, where the canvas shows more at its sides than the portrait one does.
class WideWindow : public GameScreens {
protected:
    WideWindow() : GameScreens(false, 1920, 1080) {}
};

// A landscape window shows more of the canvas at the sides: the banner waits beyond its left edge.
TEST_F(WideWindow, TheKillBannerWaitsOutsideTheWindowUntilAKillAndLeavesAfterIt) {
    auto& banner = *Named("killBanner").GetComponent<engine::RectTransform>();
    // True when the banner lies wholly past the left edge or above the top. The layout is brought
    // up to date first so that the rectangle is current. Half a pixel is allowed for rounding: x
    // -399.7 with width 400 ends at 0.3 and counts as outside.
    auto outside = [&] {
        engine::Ui::LayoutNow();
        const engine::Rect r = banner.ScreenRect();
        return r.x + r.width <= 0.5f || r.y >= engine::Screen::size().y;
    };
    Tap("StartButton");
    ASSERT_TRUE(StepTo(S::CountDown, 10));
    Seconds(0.5);
    EXPECT_TRUE(outside()) << "an empty banner in sight during the countdown";
    ASSERT_TRUE(StepTo(S::Game, 5));
    EXPECT_TRUE(outside()) << "in sight as play starts";
    // A streak of one is enough for the banner; only the caption asks for more.
    Screen<InGameUI>().OnKillHappen("me", "first", true, 1);
    Seconds(0.2);
    EXPECT_FALSE(outside()) << "sliding in";
    Seconds(0.4);
    EXPECT_NEAR(banner.anchoredPosition().x, 0, 1);
    // This is 3.4 s after the kill, by which time the banner has slid in, rested and left.
    Seconds(2.8);
    EXPECT_TRUE(outside()) << "left after the kill";
}

// The window's size in pixels, which is also what names each instance of the test.
struct WindowSize {
    int width, height;
};
// Runs a test once for each window size in the table further down.
class InWindow : public GameScreens, public ::testing::WithParamInterface<WindowSize> {
protected:
    // GetParam is static and its value is set before the fixture is built, so it can be used here
    // even though the parameter interface is the later base.
    InWindow() : GameScreens(false, GetParam().width, GetParam().height) {}
};

// Counts presses on the advert and ignores its other callbacks. The counter is atomic, so it stays
// right whichever thread reports the click.
struct CountingBannerListener final : engine::bridge::BannerListener {
    void onLoaded() override {}
    void onClick() override { ++clicks; }
    void onError(const std::string&) override {}
    std::atomic<int> clicks{0};
};

// With the banner advert along the bottom edge, the tournament's Back button is wholly clear of it
// and a press on it goes back to the title without visiting the advert.
TEST_P(InWindow, TheTournamentBackButtonLiesClearOfTheBannerAdvert) {
    // The network is declared before the banner, so it is destroyed after it. The listener is
    // shared, which lets the test read the clicks while the banner holds it too.
    engine::bridge::StandInAdNetwork network;
    auto listener = std::make_shared<CountingBannerListener>();
    auto banner = network.CreateBanner(0, engine::bridge::BannerPosition::Bottom, listener);
    S::Title.ShiftTo(S::Tournament);
    banner->show();
    Seconds(0.5);
    engine::Ui::LayoutNow();
    const engine::Rect strip = Named("Strip").GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect back = Named("TournamentBackButton").GetComponent<engine::RectTransform>()->ScreenRect();
    // Two rectangles overlap when their spans cross on both axes. The comparisons are strict, so
    // edges that merely touch pass: a banner ending at y 90 and a button starting at 90 do not
    // overlap.
    const bool overlap = strip.x < back.x + back.width && back.x < strip.x + strip.width && strip.y < back.y + back.height &&
                         back.y < strip.y + strip.height;
    EXPECT_FALSE(overlap) << "Back at y " << back.y << ".." << back.y + back.height << ", the banner up to " << strip.y + strip.height;
    // Being clear of the banner is not enough, since a button pushed out of the window would be
    // clear of it too.
    EXPECT_GE(back.y, 0);
    EXPECT_LE(back.y + back.height, engine::Screen::size().y) << "on screen";
    Tap("TournamentBackButton");
    Seconds(0.2);
    EXPECT_TRUE(S::current == &S::Title);
    // The press must go to the button alone: reaching the title does not by itself show that the
    // advert stayed untouched.
    EXPECT_EQ(listener->clicks, 0);
}

// The player's figure on the title stands in the band between the name field above it and the
// buttons below it: neither cuts its head nor covers its body.
TEST_P(InWindow, TheTitleFigureStandsBetweenTheNameFieldAndTheButtons) {
    Seconds(0.5);
    const engine::Camera& camera = *Screen<InGameUI>().Camera.Get();
    std::vector<engine::MeshRenderer*> pieces;
    // The figure is taken from the player's own contestant, the one standing in the scene, and not
    // from a copy in the interface.
    player().GetComponentInChildren<Model>()->gameObject().GetComponentsInChildren(pieces);
    ASSERT_FALSE(pieces.empty());
    // The two limits start on the wrong sides, so the first corner measured replaces both.
    float low = 1e9f, high = -1e9f;
    for (const engine::MeshRenderer* piece : pieces) {
        const engine::Bounds& b = piece->mesh()->bounds();
        const engine::Mat4 m = piece->transform().localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks the low or high bound on one axis: corner 5,
            // binary 101, is x max, y min, z max.
            const engine::Vec3 local{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
            // From the mesh's own space to the world and then to window pixels, the same space as
            // the interface rectangles compared below. The corners enclose the piece, so the
            // measured height may exceed the visible one a little.
            const float y = camera.WorldToScreenPoint(engine::Vec3(m * engine::Vec4(local, 1))).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    engine::Ui::LayoutNow();
    const engine::Rect field = Named("PlayerNameField").GetComponent<engine::RectTransform>()->ScreenRect();
    // Zero is the bottom of the window, which remains the lower limit if none of the buttons
    // shows.
    float buttonsTop = 0;
    // Which of these show depends on the player's state, so hidden ones are passed over and the
    // highest visible top edge counts.
    for (const char* below : {"PreviousRewardButton", "ExtendLifeViewer", "StartButton"})
        if (engine::GameObject& g = Named(below); g.activeInHierarchy()) {
            const engine::Rect r = g.GetComponent<engine::RectTransform>()->ScreenRect();
            buttonsTop = std::max(buttonsTop, r.y + r.height);
        }
    // The field's y is its lower edge, because window pixels grow upwards.
    EXPECT_LE(high, field.y) << "the name field cuts the head";
    EXPECT_GE(low, buttonsTop) << "the buttons cover the body";
    // The figure must fill more than half the band: between buttons ending at 300 and a field
    // starting at 700 it has to be taller than 200 pixels. Without this a tiny figure would pass
    // both checks above.
    EXPECT_GT(high - low, (field.y - buttonsTop) * 0.5f) << "the figure is lost in its band";
}

// The name typed on the title goes to the player's contestant and into the score manager's store,
// under the key earlier versions kept it in.
TEST_F(GameScreens, TheNameTypedOnTheTitleIsThePlayersAndIsKept) {
    TitleUI& title = Screen<TitleUI>();
    // SetText only fills the field; the title's handler is then called by hand to pass the name
    // on.
    title.PlayerNameField.Get()->SetText("Frosty");
    title.OnChangedName();
    EXPECT_EQ(player().PlayerName, "Frosty");
    EXPECT_EQ(services().score.PlayerName(), "Frosty");
    // Read from the store itself, so a name held only in memory would fail here.
    EXPECT_EQ(KeyValueStore::Get("DefaultKVS").Get<std::string>("PlayerName"), "Frosty");
}

// The desktop's stand-in advert speaks the player's language like the rest of the game.
TEST_F(GameScreens, TheStandInBannerIsWrittenInThePlayersLanguage) {
    // The language is switched before the banner is created, and the expected caption further down
    // is the Russian one.
    LangText::UseLang(std::make_shared<Lang>("ru"));
    content::InstallDesktopDevice({.ads = true, .rating = false, .window = false});
    auto banner = engine::bridge::Device::ads().CreateBanner(0, engine::bridge::BannerPosition::Bottom,
                                                             std::make_shared<CountingBannerListener>());
    banner->show();
    engine().StepFrames(1);
    // The caption is looked up under the strip and not by its own name, since "Label" may well
    // occur elsewhere in the scene.
    EXPECT_EQ(Named("Strip").transform().Find("Label")->gameObject().GetComponent<engine::Text>()->text,
              "Баннерная реклама (замена)");
}

// Covers every InWindow test. The sizes become names such as 540x960, which hold only characters
// that a test name allows.
INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, InWindow, ::testing::Values(WindowSize{540, 960}, WindowSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

// The game is still on the title here, so the in-game display is hidden. The victim's name must
// not reach the banner, where it would turn up once the display opens.
TEST_F(GameScreens, AKillWhileTheDisplayIsHiddenChangesNothing) {
    InGameUI& hud = Screen<InGameUI>();
    hud.OnKillHappen("me", "ghost", true, 2);
    EXPECT_NE(Named("victimNameText").GetComponent<engine::Text>()->text, "ghost");
}

TEST_F(GameScreens, TheResultMarksThePlayersEntryByWhoItIsEvenWhenAnOpponentSharesTheName) {
    Tap("StartButton");
    ASSERT_TRUE(StepTo(S::CountDown, 10));
    ResultUI& result = Screen<ResultUI>();
    // An opponent is given the player's name, so a search by name would mark the wrong entry.
    BallHolderController* twin = services().rules.ActiveEnemies().front().Get();
    ASSERT_TRUE(twin);
    twin->PlayerName = player().PlayerName;
    // Places are handed out from the last upwards and this is the next one free: the twin takes 3
    // and the player then takes 2.
    result.confirmedTopOrder = 3;
    result.SetComfirmedOrderData(*twin);  // third place
    EXPECT_EQ(result.playersElement.Get(), nullptr);
    result.SetComfirmedOrderData(player());  // second place
    // The list is in order of place and counts from 0, so second place is orders[1].
    EXPECT_EQ(result.playersElement.Get(), result.orders[1].Get());
}

// Each control is followed past its own look to what it governs: the render detail, the vibration
// manager, the music's mute and the stored preferences.
TEST_F(GameScreens, TheQualityTabsLightOneButtonAndTheTogglesReachWhatTheyControl) {
    Tap("OpenSettingButton");
    ASSERT_TRUE(S::current == &S::SettingUI);
    Seconds(0.5);
    SettingManager& settings = services().settings;
    Tap("QualityHigh");
    EXPECT_EQ(settings.RPRenderQuality.Value(), 2);
    for (const char* tab : {"QualityLow", "QualityMiddle", "QualityHigh"}) {
        auto* toggle = Named(tab).GetComponent<EffectButtonToggle>();
        const engine::Color cap = toggle->Cap.Get()->color;
        // One comparison covers both directions: the high tab must wear the lit colour and the two
        // others must not.
        EXPECT_EQ(cap == toggle->OnColorCap, std::string(tab) == "QualityHigh") << tab;
    }
    // The tab reaches the renderer: high draws every pixel with four samples, low fewer of both.
    const engine::Renderer& renderer = engine::Graphics::Current().renderer();
    EXPECT_EQ(renderer.detail(), (engine::RenderDetail{.msaaSamples = 4, .maxPixels = 0}));
    Tap("QualityLow");
    EXPECT_EQ(settings.RPRenderQuality.Value(), 0);
    // Low quality is held to being cheaper than high, not to exact figures; a pixel limit above 0
    // means that there is a limit, while 0 stands for none.
    EXPECT_LT(renderer.detail().msaaSamples, 4);
    EXPECT_GT(renderer.detail().maxPixels, 0);
    // Each switch reaches what it controls: the vibration manager (and its stored switch) and the
    // music's mute, both ways.
    VibrationManager& vibration = VibrationManager::Instance();
    // Vibration has to start switched on, because the loop expects the first tap to turn it off
    // and the second to turn it on again.
    ASSERT_TRUE(settings.RPEnableVibration.Value());
    EXPECT_TRUE(vibration.Enable);
    for (bool on : {false, true}) {
        Tap("VibrationToggle");
        EXPECT_EQ(settings.RPEnableVibration.Value(), on);
        EXPECT_EQ(vibration.Enable, on);
        EXPECT_EQ(vibration.Vibrate(VibrationType::ImpactLight), on);
        // The fallback is the opposite of the expected value, so a switch that was never stored
        // fails instead of passing by accident.
        EXPECT_EQ(IOUtility::LoadEncryptedBool(VibrationManager::VibrationKey, !on), on);
    }
    for (bool on : {false, true}) {
        Tap("SoundToggle");
        EXPECT_EQ(engine::Audio::musicMuted(), !on);
        // The fallback -1 is neither 0 nor 1, so a missing entry cannot pass for a saved one.
        EXPECT_EQ(engine::Prefs::GetInt(GameAudioManager::SoundOnKey, -1), on ? 1 : 0);
    }
    Tap("BackButton");
    EXPECT_TRUE(S::current == &S::Title);
}

// A button plays the click of the canvas it is built under; one under a canvas without one is silent.
TEST_F(GameScreens, AButtonClicksWithItsCanvasAndIsSilentUnderABareOne) {
    // The recording is emptied first, so that only the clicks made by this test are counted.
    engine::NullAudio& audio = *engine().recordedAudio();
    audio.Clear();
    Tap("OpenSettingButton");
    EXPECT_EQ(audio.Count("click"), 1u);
    engine::Canvas& bare = engine::UiFactory::CreateCanvas(scene(), "BareCanvas");
    bare.sortingOrder = 500;  // over every screen, so the tap reaches it
    // Built from a definition written here and placed straight under the bare canvas, so no screen
    // takes part.
    const screens::NodeDef lone{.name = "LoneButton", .kind = screens::NodeKind::Button, .size = {300, 160}, .text = "确定"};
    screens::ScreenBuilder::Build(scene(), bare.transform(), lone);
    Tap("LoneButton");
    // The count is still one: the second tap added no click.
    EXPECT_EQ(audio.Count("click"), 1u);
}

TEST_F(GameScreens, TheSettingsVolumeRowsChangeTheSavedPreferenceAndTheSound) {
    Tap("OpenSettingButton");
    ASSERT_TRUE(S::current == &S::SettingUI);
    Seconds(0.5);
    SoundVolumes& volumes = services().volumes;
    // Ties each row's name to its stored key, its live value and the function that reports what
    // the audio engine uses. The volumes are held by reference, so later reads see the change.
    const struct {
        const char* row;
        const char* key;
        engine::ReactiveProperty<int>& volume;
        float (*heard)();
    } rows[] = {{"MasterVolume", SoundVolumes::Keys::Master, volumes.RPMasterVolume, &engine::Audio::masterVolume},
                {"MusicVolume", SoundVolumes::Keys::Music, volumes.RPMusicVolume, &engine::Audio::musicVolume},
                {"EffectsVolume", SoundVolumes::Keys::Effects, volumes.RPEffectsVolume, &engine::Audio::effectsVolume}};
    // Grows by one with each row, so the three end at 90, 80 and 70. Different targets expose a
    // row wired to another row's volume.
    int lowered = 0;
    for (const auto& r : rows) {
        const std::string row = r.row;
        auto& shown = *Named(row + "Value").GetComponent<engine::Text>();
        EXPECT_EQ(shown.text, "100%") << row;
        // Raising from 100 must stop at 100; the lowering below then starts from a known value.
        Tap(row + "Raise");
        EXPECT_EQ(r.volume.Value(), 100) << row << ": already at the top";
        ++lowered;
        for (int i = 0; i < lowered; ++i) Tap(row + "Lower");
        // For the second row lowered is 2 and the step is 10: 100 - 2 * 10 = 80, shown as "80%",
        // stored as 80 and heard as 0.8.
        const int want = 100 - lowered * SoundVolumes::kStep;
        EXPECT_EQ(r.volume.Value(), want) << row;
        EXPECT_EQ(shown.text, std::to_string(want) + "%") << row;
        EXPECT_EQ(engine::Prefs::GetInt(r.key, -1), want) << row;
        EXPECT_FLOAT_EQ(r.heard(), want / 100.0f) << row;
    }
    // Each row changed its own volume only.
    EXPECT_EQ(volumes.RPMasterVolume.Value(), 90);
    EXPECT_EQ(volumes.RPMusicVolume.Value(), 80);

    // The keyboard reaches the rows: from the sound switch, Down is the master row's −, then its +.
    auto* keys = Named("SettingUI").GetComponent<engine::FocusGroup>();
    ASSERT_TRUE(keys);
    // Focus starts at the first entry of the settings' own order, the sound switch, and the key
    // presses count from there.
    keys->Focus(0);
    Key(engine::Key::Down);
    Key(engine::Key::Enter);
    // The mouse part left the master volume at 90, so one press on minus gives 80.
    EXPECT_EQ(volumes.RPMasterVolume.Value(), 80);
    Key(engine::Key::Down);
    Key(engine::Key::Enter);
    Key(engine::Key::Enter);
    // Two presses on plus bring 80 back to 100, and the stored value must follow the keyboard just
    // as it follows the taps.
    EXPECT_EQ(volumes.RPMasterVolume.Value(), 100);
    EXPECT_EQ(engine::Prefs::GetInt(SoundVolumes::Keys::Master, -1), 100);
}

// The popup has no queue for messages: a second one is lost, and a new one is accepted only after
// the banner has gone.
TEST_F(GameScreens, AMessageWhileTheBannerShowsIsDropped) {
    MessagePopup& popup = Screen<MessagePopup>();
    auto& text = *Named("showText").GetComponent<engine::Text>();
    popup.ShowMessage("first");
    Seconds(1);
    popup.ShowMessage("second");
    EXPECT_EQ(text.text, "first");
    // 3.8 s after the first message the banner is on its way out but still counts as showing; at
    // 4.3 s it is free.
    Seconds(2.8);
    EXPECT_TRUE(popup.showing()) << "still leaving";
    Seconds(0.5);
    EXPECT_FALSE(popup.showing());
    popup.ShowMessage("third");
    EXPECT_EQ(text.text, "third");
}

TEST_F(GameScreens, ThePlayerIsToldOnceThatProgressCannotBeSavedWhenTheBannerIsFree) {
    MessagePopup& popup = Screen<MessagePopup>();
    auto& text = *Named("showText").GetComponent<engine::Text>();
    popup.ShowMessage("busy");
    // Both failures arrive while the banner is taken, so the test covers the waiting and the
    // single notice together.
    engine::SavingSwitch::NoteFailure("cannot write prefs.json: No space left on device");
    engine::SavingSwitch::NoteFailure("a second failure");
    Seconds(1);
    EXPECT_EQ(text.text, "busy") << "waits for the banner";
    // Five seconds in all, enough for the first message to leave and for the notice to take its
    // place.
    Seconds(4);
    EXPECT_EQ(text.text, screens::Tr(MessagePopup::CannotSaveText));
    // Long enough for the notice to end and for a second one, if it were wrongly queued, to be on
    // screen.
    Seconds(5);
    EXPECT_FALSE(popup.showing()) << "once, not again for the second failure";
    // The switch is shared by the whole process, so saving is turned on again for the tests that
    // follow.
    engine::SavingSwitch::TurnOn();
}

// Bind does not stop at the first gap. It returns each missing field, with the given screen name
// in front, in the order BindFields lists them.
TEST(ScreenBinding, NamesEveryFieldTheLayoutFailsToProvide) {
    NeedsTwoFields needs;
    screens::BuiltScreen built;  // a layout with neither element
    const auto missing = screens::ScreenBuilder::Bind(built, needs, "Needs");
    EXPECT_EQ(missing, (std::vector<std::string>{"Needs.title", "Needs.ok"}));
}

TEST_F(GameScreens, NewSkinsShowOneAfterAnotherAndCloseDropsTheRest) {
    NewSkinPopup& popup = Screen<NewSkinPopup>();
    User::Skin skins[3];
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) skins[i].Name = names[i];
    auto& shownName = *Named("SkinNameText").GetComponent<engine::Text>();

    // Announcing a skin only queues it; the popup opens when CheckNeedShow is called.
    for (User::Skin& s : skins) popup.OnGetNewSKin(s);
    popup.CheckNeedShow();
    Seconds(0.5);  // it pops in
    ASSERT_TRUE(popup.shown());
    // Using a skin moves on to the next without closing the popup, so it must be showing before
    // each of the three presses.
    for (const char* name : names) {
        EXPECT_EQ(shownName.text, name);
        EXPECT_TRUE(popup.shown());
        Tap("UseButton");
    }
    EXPECT_FALSE(popup.shown()) << "hidden once the last is used";
    EXPECT_TRUE(popup.newSkins.empty());

    // The same skins are queued again, this time to be cut short by the close button.
    for (User::Skin& s : skins) popup.OnGetNewSKin(s);
    // The flag is raised by hand; finding it lowered after the close is the sign that the rating
    // check ran.
    services().score.needCommentFlag = true;
    popup.CheckNeedShow();
    Seconds(0.5);
    Tap("CloseButton");
    EXPECT_FALSE(popup.shown());
    EXPECT_TRUE(popup.newSkins.empty()) << "closing drops the skins still queued";
    EXPECT_FALSE(services().score.needCommentFlag) << "closing runs the rating check once";
}

// Closing the celebration: the card shrinks into the result's rank gauge while the backdrop fades
// out, and then the popup hides.
TEST_F(GameScreens, TheRankUpCardFliesIntoTheGaugeAsTheBackdropFadesOut) {
    ASSERT_TRUE(WinToResult());
    Seconds(3.2);
    // The state is shifted directly, so the result's continue button and what it sets off play no
    // part here.
    S::Result.ShiftTo(S::Back);
    Seconds(3);  // the first win raised the rank: the celebration has played
    RankUpPopup& rankUp = Screen<RankUpPopup>();
    ASSERT_TRUE(rankUp.popup.Get()->activeSelf());
    // Window position of an element's middle, so that card and gauge can be compared although they
    // belong to different screens.
    auto centre = [](const engine::Component& c) {
        const engine::Rect r = c.GetComponent<engine::RectTransform>()->ScreenRect();
        return engine::Vec2{r.x + r.width / 2, r.y + r.height / 2};
    };
    engine::Ui::LayoutNow();
    const engine::Vec2 gauge = centre(*Screen<RankGauge>().gauge.Get());
    const float before = glm::distance(centre(*rankUp.card.Get()), gauge);
    // The two must start well apart or the ratio below would mean little: from 400 pixels the card
    // has to come within 120.
    ASSERT_GT(before, 100);
    Tap("RankUpCloseButton");
    // Caught in flight: the card is most of the way there and the backdrop almost clear, yet the
    // popup is not required to be hidden until 0.65 s after the tap.
    Seconds(0.45);
    engine::Ui::LayoutNow();
    EXPECT_LT(glm::distance(centre(*rankUp.card.Get()), gauge), before * 0.3f) << "the card stays where it was";
    EXPECT_LT(rankUp.BlindForRankUpView.Get()->alpha, 0.25f) << "the backdrop stays dark";
    Seconds(0.2);
    EXPECT_FALSE(rankUp.popup.Get()->activeSelf());
}

// The spinning decorations turn about their own axes: a figure shown tilted keeps its tilt.
TEST_F(GameScreens, TheFigureAndTheRaysTurnAboutTheirOwnAxes) {
    struct Case {
        const char* name;
        engine::Vec3 axis;  // the element's own axis it turns about
        float degrees;      // in one second
    };
    for (const Case c : {Case{"viewer", {0, 1, 0}, ModelViewer::DegreesPerSecond}, Case{"rays", {0, 0, 1}, GuangAnim::DegreesPerSecond}}) {
        engine::GameObject& g = scene().CreateGameObject(c.name);
        // Tilted about x and z first. Without a tilt, turning about the world's axis and about the
        // element's own would look the same.
        g.transform().SetLocalRotation(engine::Euler(25, 0, 15));
        if (c.axis.y > 0) g.AddComponent<ModelViewer>();
        else g.AddComponent<GuangAnim>();
        const engine::Quat start = g.transform().rotation();
        Seconds(1);
        const engine::Quat end = g.transform().rotation();
        // A turn about its own axis leaves that axis pointing where it did. Turning about a world
        // axis would swing the tilted axis round and fail here.
        EXPECT_LT(glm::distance(end * c.axis, start * c.axis), 1e-3f) << c.name << " tips its own axis";
        // The rotation that leads from start to end has as its angle the distance turned in the
        // second; two degrees are allowed because time passes in whole frames.
        EXPECT_NEAR(glm::degrees(glm::angle(end * glm::inverse(start))), c.degrees, 2.0f) << c.name;
    }
}

// The cases fit 0.32 - 0.03 * i with a floor of 0.1: rank 7 gives 0.11, rank 8 would give 0.08 and
// is held at 0.1.
TEST(RankUpFlick, IntermediateRanksFlickFasterDownToATenthOfASecond) {
    const std::pair<int, float> cases[] = {{1, 0.29f}, {2, 0.26f}, {7, 0.11f}, {8, 0.1f}, {20, 0.1f}};
    for (auto [i, seconds] : cases) EXPECT_NEAR(RankUpPopup::FlickSeconds(i), seconds, 1e-6f) << i;
}

TEST_F(GameScreens, TheMatchSendsItsStartAndOutcomeEvents) {
    std::vector<std::string> events;
    auto& analytics = services().analytics;
    // The handler set below refers to a vector local to this test, so the original is kept and put
    // back before the vector goes.
    const auto keep = analytics.trackEvent;
    analytics.trackEvent = [&events](const std::string& name, const screens::ScreenAnalytics::Parameters& p) {
        // The outcome events carry no skin name, and at() throws on a missing key, so the name is
        // added only where it is present.
        events.push_back(name + (p.count("skinName") ? ":" + p.at("skinName") : ""));
    };
    ASSERT_TRUE(WinToResult());
    Seconds(0.2);
    analytics.trackEvent = keep;
    const User::Skin* skin = services().skins.currentSkin;
    const std::string worn = skin ? skin->Name : "Unknown";
    // The whole list is compared, so an extra event, a repeated one or a changed order fails as
    // well.
    EXPECT_EQ(events, (std::vector<std::string>{"GameStart:" + worn, "GameOver", "Win"}));
}

TEST_F(GameScreens, AWinAsksForARatingFromTheResultScreenAndGoesBack) {
    std::vector<std::string> events;
    auto& analytics = services().analytics;
    const auto keep = analytics.trackEvent;
    analytics.trackEvent = [&events](const std::string& name, const screens::ScreenAnalytics::Parameters&) { events.push_back(name); };
    ASSERT_TRUE(WinToResult());
    Seconds(3);  // the continue button pops in
    // The start and outcome events of the match are dropped; what remains comes from the continue
    // button.
    events.clear();
    bool back = false;
    // The Back state may already have been left by the time it is checked, so its start is noted
    // as it happens instead of reading the current state afterwards.
    const auto wentBack = S::Back.OnStart().Subscribe([&back] { back = true; });
    Tap("ContinueButton");
    analytics.trackEvent = keep;
    // No configuration arrived: a win is enough.
    EXPECT_EQ(events, std::vector<std::string>{"showComment"});
    EXPECT_TRUE(services().score.needCommentFlag) << "left for the new-skin popup";
    // That the player was asked is stored as well, not just held for this run.
    EXPECT_EQ(engine::Prefs::GetInt(ConfigManager::Keys::commented, 0), 1);
    EXPECT_TRUE(back);
}

TEST_F(GameScreens, WithoutAConfigurationTheTitleOffersNoSkinToTry) {
    EXPECT_FALSE(Screen<TryNewSkinButton>().Offering());
    // Time enough for an offer to slide in, so a button still beyond the left edge is not merely
    // late.
    Seconds(3);
    const engine::Vec2 at = Named("TryNewSkinButton").GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_LT(at.x, 0) << "the offer stays out of sight";
}

namespace {
// A served configuration that asks for the tutorial in the first two games.
struct ServedConfig {
    // A local server that gives every request the same configuration unless another answer is
    // scripted.
    testing_support::LoopbackHttpServer server;
    ServedConfig() {
        server.SetDefault(testing_support::ScriptedResponse::Ok(
            R"({"configs":[{"adOn":false,"showComment":false,"tutorialsGameCount":2}]})"));
    }
};

struct TutorialCase {
    const char* name;
    // Written into the player's data before the start button is pressed, in place of playing that
    // many matches.
    int gamesPlayed;
    bool card;
};
// Found by the test library when it prints a parameter, so a failure shows the case's name and not
// the struct's bytes.
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }

// The order of the bases matters. They are built from left to right, so the server is up before
// GameScreens is handed its address, and it is still there while GameScreens is taken down.
class TutorialGate : private ServedConfig, public GameScreens, public testing::WithParamInterface<TutorialCase> {
public:
    TutorialGate() : GameScreens(false, 540, 960, false, server.Url("/config.json")) {}
};
}  // namespace

TEST_P(TutorialGate, StartShowsTheCardWhileTheGamesPlayedAreBelowTheServedCount) {
    // The configuration arrives over HTTP some frames after the start. Pressing the button sooner
    // would test the game without a served count.
    ASSERT_TRUE(testing_support::StepUntil(engine().app(), [this] { return services().config.GetConfig().has_value(); }, 30));
    services().users.Data().TotalGames = GetParam().gamesPlayed;
    Tap("StartButton");
    if (GetParam().card) {
        EXPECT_TRUE(S::current == &S::Title);
        ASSERT_TRUE(Active(Named("TutorialPanel")));
        // Closing the card is what starts the match, so with or without it the player ends up in
        // matching.
        Tap("OkButton");
        EXPECT_FALSE(Active(Named("TutorialPanel")));
    } else {
        EXPECT_FALSE(Active(Named("TutorialPanel")));
    }
    EXPECT_TRUE(S::current == &S::Matching);
}

// The cases lie on both sides of the served count of 2: with 0 or 1 games played the card shows,
// with exactly 2 it no longer does.
INSTANTIATE_TEST_SUITE_P(ServedCountOfTwo, TutorialGate,
                         testing::Values(TutorialCase{"a_first_game", 0, true}, TutorialCase{"one_below", 1, true},
                                         TutorialCase{"at_the_count", 2, false}, TutorialCase{"past_it", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// The game plays itself here, so contestants and their labels move about without any input from
// the test.
class CrowdedMatch : public GameScreens {
protected:
    CrowdedMatch() : GameScreens(/*autoplay=*/true) {}
};

// Rectangles may intrude on each other by up to a pixel. With one ending at x 100, a neighbour
// from 99.5 passes and one from 98 overlaps, provided that they also cross in y.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float slack = 1;  // touching edges are fine
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

// Works for any list of weak references to components. Entries that are gone, hidden, without a
// rectangle or wholly outside the window are left out, so only labels the player can see are
// compared.
template <class List>
std::vector<engine::Rect> ShownRects(List& list) {
    std::vector<engine::Rect> rects;
    for (auto& ref : list)
        if (auto* c = ref.Get(); c && c->gameObject().activeInHierarchy())
            if (auto* rt = c->gameObject().template GetComponent<engine::RectTransform>()) {
                const engine::Rect r = rt->ScreenRect();
                const engine::Vec2 view = engine::Screen::size();
                if (r.x + r.width > 0 && r.y + r.height > 0 && r.x < view.x && r.y < view.y) rects.push_back(r);
            }
    return rects;
}
}  // namespace

TEST_F(CrowdedMatch, NamesStayClearOfEachOtherAndOfTheEdgePointersThroughAMatch) {
    ASSERT_TRUE(StepTo(S::Game, 15));
    InGameUI& hud = Screen<InGameUI>();
    int framesWithPointers = 0;
    // Looks at every frame for up to 1200, or until the match ends, since an overlap may last only
    // a moment.
    for (int frame = 0; frame < 1200 && S::current == &S::Game; ++frame) {
        engine().StepFrames(1);
        const auto names = ShownRects(hud.enemyNameList), pointers = ShownRects(hud.dirGuideList);
        framesWithPointers += pointers.empty() ? 0 : 1;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Starting below i compares each pair once and never a name with itself. Pointers are
            // held against names but not against each other.
            for (std::size_t j = 0; j < i; ++j)
                ASSERT_FALSE(Overlap(names[i], names[j])) << "two names overlap at frame " << frame;
            for (const engine::Rect& p : pointers)
                ASSERT_FALSE(Overlap(names[i], p)) << "a name at (" << names[i].x << ", " << names[i].y
                                                   << ") covers an edge pointer at (" << p.x << ", " << p.y << ") at frame " << frame;
        }
    }
    // Guards against an empty success: if nobody left the screen there would be no pointers for
    // the names to avoid.
    EXPECT_GT(framesWithPointers, 100) << "the match should send someone off screen";
}
