// The skin catalogue (the shipped data and its rules) and the game's skin manager: selection,
// trials, colours, opponents' figures by rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "arena/Model.h"
#include "arena/PlayerStateController.h"
#include "config/Lang.h"
#include "config/LangText.h"
#include "content/data/SkinFigures.h"
#include "engine/core/Random.h"
#include "engine/json/RecordJson.h"
#include "engine/resources/Resources.h"
#include "progression/SkinManager.h"
#include "progression/SnowballAchievement.h"
#include "progression/SkinCatalogue.h"
#include "storage/KeyValueStore.h"
#include "tests/progression/IndependentDecoder.h"
#include "tests/progression/ProgressionFixture.h"

namespace progression_test {
namespace {

class Skins : public ProgressionTest {
protected:
    // Fetched on each call instead of kept, so that after ReloadAll the tests look skins up again
    // and do not use pointers taken before it.
    User::SkinCatalogue& catalogue() { return User::SkinCatalogue::Instance(); }
    User::SkinGroup& characters() { return *catalogue().GetSkinGroup("Character"); }
    // An unknown name fails the test but still returns the first skin, so callers always have a
    // valid reference to go on with. This relies on the group not being empty.
    User::Skin& Named(std::string_view name) {
        for (User::Skin& s : characters().Skins)
            if (s.Name == name) return s;
        ADD_FAILURE() << "no skin " << name;
        return characters().Skins.front();
    }
};

// Walks the whole catalogue once, checking each skin by itself and counting the kinds, then
// compares the totals. A skin added to the data has to keep these counts or change them here.
TEST_F(Skins, TheShippedCatalogueHasEveryAchievementSkinThePrizeAndFreeOnesEachItsOwnFigure) {
    MatchScene m(true);
    std::set<std::string> achievementKeys;
    for (auto* a : m.achievements->achievements) achievementKeys.insert(a->Key());
    int free = 0, wrapped = 0, prizes = 0;
    std::set<std::tuple<std::string, std::string, std::string>> figures;
    const auto shipped = content::FigureLooks::Load();
    // An empty part name and "none" both mean that the figure has no such part, so neither is
    // looked up in the shipped looks.
    const auto none = [](const std::string& name) { return name.empty() || name == "none"; };
    for (const User::Skin& s : characters().Skins) {
        // An ASSERT, because the next line reads through the pointer.
        ASSERT_TRUE(s.Obj && s.Obj->HasTemplate()) << s.Name;
        const User::SkinLook& look = s.Obj->SkinTemplate;
        EXPECT_TRUE(none(look.shape) || shipped->Shape(look.shape)) << s.Name << " " << look.shape;
        EXPECT_TRUE(none(look.headwear) || shipped->Headwear(look.headwear)) << s.Name << " " << look.headwear;
        EXPECT_TRUE(none(look.accessory) || shipped->Accessory(look.accessory)) << s.Name << " " << look.accessory;
        // A set refuses a triple it already holds, so a second skin with the same shape, headwear
        // and accessory fails here. Two skins that differ only in other fields, such as the trail,
        // still count as the same figure.
        EXPECT_TRUE(figures.emplace(look.shape, look.headwear, look.accessory).second)
            << s.Name << " looks like another skin";
        EXPECT_EQ(s.FullName, "Character/" + s.Name);
        if (s.Wrapper()) {
            ++wrapped;
            EXPECT_TRUE(achievementKeys.contains(s.Name)) << s.Name;
        }
        free += s.IsDefault() ? 1 : 0;
        prizes += s.Obj->Tournament ? 1 : 0;
    }
    EXPECT_EQ(wrapped, 22);
    EXPECT_EQ(prizes, 1);
    EXPECT_GE(free, 2);
    // The prize is locked until the first prize is taken.
    EXPECT_FALSE(catalogue().GetTournamentSkin()->IsAvailable());
    EXPECT_TRUE(characters().Skins.front().IsDefault());
}

// Cards, the new-skin popup and the title's offer show a skin's title and a locked skin's
// achievement text, each translated: in Chinese both must read in Chinese, in every other language
// differently from the Chinese (an entry missing from a table leaves the Chinese or English source).
TEST_F(Skins, EverySkinsTitleAndLockTextReadInEveryLanguage) {
    // The cast to unsigned char matters: isalpha is undefined for negative values, which the bytes
    // of UTF-8 Chinese become where char is signed. In the C locale those bytes do not count as
    // letters.
    const auto latinLetters = [](const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
    };
    std::map<std::string, std::pair<std::string, std::string>> chinese;  // by skin: title, lock text
    // Chinese has to come first, since its pass fills the map the other languages are compared
    // with. In another order the lookup would create empty texts, and any non-empty translation
    // would pass.
    for (const char* lang : {"cn", "en", "ja", "ko", "es", "pt", "ru"}) {
        LangText::UseLang(std::make_shared<Lang>(lang));
        {
            // Built after the language is put in use, and destroyed by the inner scope before the
            // language is taken away again.
            MatchScene m(true);
            for (const User::Skin& s : characters().Skins) {
                const std::string title = LangText::Source().translate(s.DisplayName());
                const std::string lock = LangText::Source().translate(s.GetAchievementText());
                if (std::string_view(lang) == "cn") {
                    EXPECT_NE(s.DisplayName(), s.Name) << s.Name << " has no title";
                    EXPECT_FALSE(latinLetters(title)) << s.Name << ": " << title;
                    EXPECT_FALSE(latinLetters(lock)) << s.Name << ": " << lock;
                    EXPECT_EQ(lock.empty(), s.IsDefault()) << s.Name;
                    chinese[s.Name] = {title, lock};
                } else {
                    EXPECT_NE(title, chinese[s.Name].first) << lang << " " << s.Name;
                    // A free skin has no lock text, so it is empty in both languages and would
                    // fail a check for difference.
                    if (!s.IsDefault()) {
                        EXPECT_NE(lock, chinese[s.Name].second) << lang << " " << s.Name;
                    }
                }
            }
        }
        LangText::UseLang(nullptr);
    }
}

TEST_F(Skins, AFreshInstallWearsTheFirstSkinAndSelectionIsStored) {
    MatchScene m(true);
    User::Skin* first = &characters().Skins.front();
    EXPECT_EQ(catalogue().GetSelectedSkin("Character"), first);
    EXPECT_FALSE(first->IsNew());
    EXPECT_TRUE(catalogue().ContainsNew());  // another free skin was never worn
    int changes = 0;
    auto sub = catalogue().onChangeSkin.Subscribe([&](User::Skin*) { ++changes; });
    // Selecting the skin already worn succeeds but raises no change event; the first real change
    // is the one to Penguin below.
    EXPECT_TRUE(catalogue().SelectSkin(first));
    EXPECT_EQ(changes, 0);
    User::Skin& penguin = Named("Penguin");
    EXPECT_TRUE(catalogue().SelectSkin(&penguin));
    EXPECT_EQ(changes, 1);
    // A locked skin and null are both refused, and the selection stays on Penguin.
    EXPECT_FALSE(catalogue().SelectSkin(&Named("Rank7God")));
    EXPECT_FALSE(catalogue().SelectSkin(nullptr));
    EXPECT_EQ(catalogue().GetSelectedSkin("Character"), &penguin);
    // Read from the files by a separate decoder and not through the catalogue, so a mistake shared
    // by the catalogue's writing and reading would still show. The exact text is compared, so key
    // order counts, and the used skins stand in the order they were worn.
    const auto record = IndependentDecoder::PreferenceRecord(dir.path(), "SkinDataKey");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->dump(), R"({"Selected":["Character/Penguin"],"Used":["Character/Snowman","Character/Penguin"]})");
    // Only Snowman and Penguin are available on a fresh install. Both have now been worn, which is
    // why nothing is new any more after the reload.
    EXPECT_EQ(characters().GetAvailableRatioText(), "2/" + std::to_string(characters().Skins.size()));
    ReloadAll();
    EXPECT_EQ(catalogue().GetSelectedSkin("Character")->Name, "Penguin");
    EXPECT_TRUE(catalogue().GetSkinGroup("Character")->Skins.front().IsUsed);
    // Both worn skins come back marked used, so neither shows the new-skin dot again.
    EXPECT_TRUE(Named("Penguin").IsUsed);
    EXPECT_FALSE(catalogue().ContainsNew());
    // A group that does not exist gives null or no value, which is different from an existing
    // group with an empty list.
    EXPECT_EQ(catalogue().GetSkinGroup("Hat"), nullptr);
    EXPECT_EQ(catalogue().GetUnlockedSkins("Hat"), std::nullopt);
}

TEST_F(Skins, TheLockedSkinsThatMayBeTried) {
    MatchScene m(true);
    auto trial = catalogue().GetUnlockedSkins("Character");
    ASSERT_TRUE(trial.has_value());
    EXPECT_EQ(trial->size(), 22u);
    m.ReachGame();
    // A win without kills earns exactly one of the achievement skins, so the 22 that may be tried
    // become 21.
    m.Win();  // champion achieved
    trial = catalogue().GetUnlockedSkins("Character");
    EXPECT_EQ(trial->size(), 21u);
    for (User::Skin* s : *trial) EXPECT_NE(s->Name, "champion");
}

TEST_F(Skins, ATrialLastsUntilBackAndTheStoredColourComesBack) {
    MatchScene m(true);
    // The scene's player comes without this controller, and the skin manager needs one to dress,
    // so the test adds it, binds it to the arena and links it both ways.
    PlayerStateController& state = m.player->gameObject().AddComponent<PlayerStateController>();
    state.Bind(*m.arena);
    state.player = *m.player;
    m.skins->PlayerState = state;
    User::Skin& snowman = characters().Skins.front();
    // Quarters and halves are exact in binary floating point, so the stored text and the colour
    // read back can be compared for equality.
    const engine::Color chosen{0.25f, 0.5f, 0.75f, 1};
    m.skins->SelectSkin(snowman, chosen);
    EXPECT_EQ(KeyValueStore::Get("SkinManagerSetting").Get<std::string>("selectedColor"),
              R"({"r":0.25,"g":0.5,"b":0.75,"a":1.0})");
    User::Skin& tried = Named("Rank3Diamond");
    m.skins->TrySkin(tried);
    // A trial takes over the current skin while the catalogue's selection stays as it was; that
    // difference is what lets Back restore the snowman.
    EXPECT_EQ(m.skins->currentTrySkin, &tried);
    EXPECT_EQ(m.skins->currentSkin, &tried);
    ASSERT_NE(state.skinModel.Get(), nullptr);
    EXPECT_EQ(state.skinModel->trailColor, tried.Obj->SkinTemplate.trail);
    m.ReachGame();
    m.Win();  // through Back
    EXPECT_EQ(m.skins->currentTrySkin, nullptr);
    EXPECT_EQ(m.skins->currentSkin, &snowman);
    ASSERT_NE(state.skinModel.Get(), nullptr);
    EXPECT_EQ(state.skinModel->GetColor(), chosen);
    EXPECT_EQ(catalogue().GetSelectedSkin("Character"), &snowman);

    // Trying one and selecting another keeps the selected one.
    m.skins->TrySkin(tried);
    // Selecting during a trial replaces the selection the trial would have gone back to, so
    // Penguin stays.
    m.skins->SelectSkin(Named("Penguin"), chosen);
    EXPECT_EQ(catalogue().GetSelectedSkin("Character")->Name, "Penguin");
}

// Steps through the viewer's animation by time, so the checks depend on its durations: the first
// figure must appear between 0.2 and 0.4 seconds after the change, and the bounce must be over by
// 1.9 seconds.
TEST_F(Skins, TheTitleViewerShowsACopyOfEachNewFigureWithABounce) {
    MatchScene m(true);
    engine::GameObject& viewer = m.app.scene().CreateGameObject("TitleSkinViewer");
    m.skins->TitleSkinViewer = viewer;
    auto figureOf = [&](std::string_view name) { return m.skins->MakeFigure(Named(name)); };
    m.skins->ChangeSkin(*figureOf("Penguin"), {1, 1, 1, 1});
    EXPECT_TRUE(m.skins->IsChanging());
    m.app.Seconds(0.2);
    EXPECT_EQ(viewer.transform().childCount(), 0u);  // an empty viewer waits, then fills
    m.app.Seconds(0.2);
    ASSERT_EQ(viewer.transform().childCount(), 1u);
    // The scale of the figure inside the viewer; the bounce below is played on the viewer itself,
    // which comes to rest at 1.1.
    EXPECT_FLOAT_EQ(viewer.transform().GetChild(0).localScale().y, 1.65f);
    m.app.Seconds(1.5);
    EXPECT_FALSE(m.skins->IsChanging());
    EXPECT_NEAR(viewer.transform().localScale().y, 1.1f, 1e-3f);
    EXPECT_NEAR(viewer.transform().localScale().x, 1.1f, 1e-3f);
    // A change in the middle of another stops it; the viewer ends with the last figure only.
    m.skins->ChangeSkin(*figureOf("Robot"), {1, 1, 1, 1});
    // Short enough to land while the old figure is still shrinking from its resting scale of 1.1,
    // so the next change interrupts this one before it has finished.
    m.app.Seconds(0.15);
    EXPECT_LT(viewer.transform().localScale().x, 1.0f);  // shrinking away
    m.skins->ChangeSkin(*figureOf("loginTommorow"), {1, 1, 1, 1});
    m.app.Seconds(2);
    // Exactly one child shows that neither the first figure nor the interrupted one was left
    // behind.
    ASSERT_EQ(viewer.transform().childCount(), 1u);
    EXPECT_NE(viewer.transform().GetChild(0).gameObject().GetComponentInChildren<Model>(true), nullptr);
    EXPECT_NEAR(viewer.transform().localScale().y, 1.1f, 1e-3f);
}

// Uses a bare scene with only the skin manager, so the templates and colours are just the ones
// listed here and no catalogue adds its own.
TEST_F(Skins, OpponentsDrawFiguresTheirRankReaches) {
    testing_support::HeadlessApp app;
    SkinManager& skins = app.scene().CreateGameObject("SkinManager").AddComponent<SkinManager>();
    skins.Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    // The index wraps round the five colours in both directions: 7 gives 7 - 5 = 2, and -1 gives
    // the last, 4. A plain % would leave -1 negative in C++.
    EXPECT_EQ(skins.GetColorByIndex(7), skins.Colors[2]);
    EXPECT_EQ(skins.GetColorByIndex(-1), skins.Colors[4]);
    // With no templates yet there is nothing to draw, and the result is null.
    EXPECT_EQ(skins.GetRandomSkin(0), nullptr);
    for (int level : {0, 1, 2, 5, 30}) {
        skins.SkinTemplates.push_back({level, [level](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                                           engine::GameObject& g = scene.CreateGameObject("Figure", parent);
                                           g.AddComponent<Model>().rankLevel = level;
                                           return g;
                                       }});
    }
    struct Row {
        int rank, highestLevel;
    };
    // The rows fit a limit of rank + 1: rank 1 reaches level 2 and rank 4 reaches level 5. Rank 44
    // is above every template, so it gets the highest there is, 30.
    for (Row row : {Row{0, 1}, Row{1, 2}, Row{4, 5}, Row{44, 30}}) {
        std::set<int> drawn;
        // The draw is random, so it is repeated often enough that missing one of at most five
        // figures is practically impossible. The set is sorted, so its last element is the highest
        // level drawn.
        for (int i = 0; i < 200; ++i) drawn.insert(skins.GetRandomSkin(row.rank)->rankLevel);
        EXPECT_EQ(*drawn.rbegin(), row.highestLevel) << row.rank;
        EXPECT_TRUE(drawn.contains(0)) << row.rank;
    }
    // Rank 0 reaches no further than level 1, and none of the remaining templates is that low. The
    // draw then falls back to all of them instead of returning null.
    skins.SkinTemplates.erase(skins.SkinTemplates.begin(), skins.SkinTemplates.begin() + 2);  // only 2, 5, 30
    std::set<int> fallback;
    for (int i = 0; i < 100; ++i) fallback.insert(skins.GetRandomSkin(0)->rankLevel);
    EXPECT_EQ(fallback, (std::set<int>{2, 5, 30}));
}

// Follows one figure through being dealt, put away and dealt again. The build counter tells a
// reused figure from a new one, as each call of the template adds one.
TEST_F(Skins, AnOpponentsFigurePutAwayOutlivesItsContestantAndDressesTheNextOpponentOfItsTemplate) {
    testing_support::HeadlessApp app;
    SkinManager& skins = app.scene().CreateGameObject("SkinManager").AddComponent<SkinManager>();
    skins.Colors = {{1, 0, 0, 1}};
    int built = 0;
    skins.SkinTemplates.push_back({0, [&built](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
                                       ++built;
                                       engine::GameObject& g = scene.CreateGameObject("Figure", parent);
                                       g.AddComponent<Model>();
                                       return g;
                                   }});
    Model* first = skins.GetRandomSkin(0);
    ASSERT_NE(first, nullptr);
    engine::GameObject& contestant = app.scene().CreateGameObject("Contestant");
    first->transform().SetParent(&contestant.transform(), false);
    // Moved and scaled away from the defaults, so that the checks after the second deal can see
    // them put back.
    first->transform().SetLocalPosition({2, 1, 0});
    first->transform().SetLocalScale(engine::Vec3(3));
    // A weak reference turns empty if the figure is destroyed, so the check below can ask whether
    // it survived without touching freed memory.
    const engine::WeakRef<Model> kept(first);
    skins.PutAwayOpponentSkin(*first);
    // The figure was a child of this object and would be destroyed with it, had putting it away
    // not detached it first.
    app.scene().Destroy(contestant);
    app.Frames(1);
    ASSERT_TRUE(kept) << "the figure left its contestant before the contestant went";
    EXPECT_FALSE(kept->gameObject().activeSelf());

    // The same object comes back with no build, active again, without a parent and with its
    // position and scale reset.
    Model* second = skins.GetRandomSkin(0);
    EXPECT_EQ(second, kept.Get());
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_EQ(second->transform().localPosition(), engine::vec3::zero);
    EXPECT_EQ(second->transform().localScale(), engine::Vec3(1));

    // Only figures it dealt are kept; a figure made otherwise stays where it is.
    engine::GameObject& other = app.scene().CreateGameObject("Other");
    // This model did not come from GetRandomSkin, so it is neither hidden nor kept. The next draw
    // has nothing in store and builds a second figure, as the first is still out.
    skins.PutAwayOpponentSkin(other.AddComponent<Model>());
    EXPECT_TRUE(other.activeSelf());
    skins.GetRandomSkin(0);
    EXPECT_EQ(built, 2);

    // Templates replaced: what was kept for the old ones is not dealt.
    skins.PutAwayOpponentSkin(*second);
    // Adding a copy changes the template list, so the figure just put away no longer counts as
    // belonging to it. The copy shares the counter, so whichever template is drawn brings it to 3.
    skins.SkinTemplates.push_back(skins.SkinTemplates.front());
    EXPECT_NE(skins.GetRandomSkin(0), second);
    EXPECT_EQ(built, 3);
}

}  // namespace
}  // namespace progression_test
