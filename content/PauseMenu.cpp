/*
 * Builds a panel of two pages under one backdrop and switches between them, holding the engine's
 * menu pause for as long as the panel is open. Start creates everything hidden; afterwards Update
 * turns Esc into Open, Close or a step back from the settings, and the buttons call the same
 * methods. What is showing is not kept in a separate flag: open() and settingsShown() read it from
 * the objects' active states. ShowSettings is the one place that swaps pages and moves the
 * keyboard focus.
 */
#include "content/PauseMenu.h"

#include <string>

#include "config/Lang.h"
#include "engine/core/App.h"
#include "engine/host/Pause.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "flow/StateManager.h"
#include "screens/VolumeRow.h"

namespace content {
namespace {

using engine::UiFactory;
using engine::Vec2;

const engine::Color kInk{0.12f, 0.14f, 0.2f, 1};
const engine::Color kCard{0.93f, 0.97f, 1.0f, 1.0f};

// The Chinese text itself is the translation key.
std::string T(const char* key) { return Lang::Instance().translate(key); }

engine::Text& Label(engine::Scene& scene, engine::Transform& parent, const char* name, Vec2 size, Vec2 at,
                    const std::string& text, int fontSize) {
    engine::Text& t = UiFactory::CreateText(scene, name, parent, size, text, fontSize);
    t.color = kInk;
    // Lets a press on a caption go to whatever lies behind it.
    t.raycastTarget = false;
    t.rectTransform()->SetAnchoredPosition(at);
    return t;
}

engine::Button& ButtonAt(engine::Scene& scene, engine::Transform& parent, const char* name, Vec2 size, Vec2 at,
                         const std::string& label) {
    engine::Button& b = UiFactory::CreateButton(scene, name, parent, size, label);
    b.GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
    b.normalColor = {0.76f, 0.87f, 1.0f, 1};
    b.pressedColor = {0.58f, 0.72f, 0.92f, 1};
    return b;
}

// Above every screen's keyboard order, as the panel is drawn above every screen.
constexpr int kFocusPriority = 1000;

// The flow's states in which a match is on the field and can be paused.
bool MatchRunning() {
    // States are compared by address, so this holds only for these two state objects.
    return StateManager::current == &StateManager::CountDown || StateManager::current == &StateManager::Game;
}

}  // namespace

void PauseMenu::Start() {
    engine::Scene& s = scene();
    // A dimmed backdrop over the whole screen that also takes every press meant for the match.
    engine::Image& backdrop = UiFactory::CreateImage(s, "PauseBackdrop", transform(), {100, 100}, {0.05f, 0.08f, 0.15f, 0.55f});
    backdrop.rectTransform()->Stretch();
    panel_ = backdrop.gameObject();
    engine::Image& card = UiFactory::CreateImage(s, "PauseCard", backdrop.transform(), {860, 1180}, kCard);
    card.sprite = engine::SpriteFactory::Get("panel");
    card.type = engine::Image::Type::Sliced;
    // Both pages are children of the same card and the same size, so they lie on top of each other
    // and one must be inactive.
    BuildMain(card.transform());
    BuildSettings(card.transform());
    // Hides the whole panel through its root. The pages keep their own active flags, with the main
    // page on and the settings page off.
    backdrop.gameObject().SetActive(false);
    // A pause the panel holds ends with the match (a new one starts unpaused).
    Own(StateManager::Title.OnStart().Subscribe([this] { Close(); }));
}

void PauseMenu::BuildMain(engine::Transform& card) {
    engine::Scene& s = scene();
    engine::RectTransform& page = UiFactory::CreateElement(s, "PauseMain", card, {860, 1180});
    mainPage_ = page.gameObject();
    Label(s, page.transform(), "Title", {760, 140}, {0, 420}, T("暂停"), 90);
    engine::Button& resume = ButtonAt(s, page.transform(), "Resume", {600, 150}, {0, 170}, T("继续"));
    engine::Button& settings = ButtonAt(s, page.transform(), "Settings", {600, 150}, {0, -20}, T("设置"));
    engine::Button& quit = ButtonAt(s, page.transform(), "Quit", {600, 150}, {0, -210}, T("退出游戏"));
    Label(s, page.transform(), "Hint", {760, 120}, {0, -420}, T("按Esc继续"), 40);
    resumeButton = resume;
    settingsButton = settings;
    quitButton = quit;
    // Arrows (or the D-pad) and Return work the panel; Esc stays this component's, so it has no
    // back button here.
    engine::FocusGroup& keys = page.gameObject().AddComponent<engine::FocusGroup>();
    // The order decides what gets the focus on opening: ShowSettings focuses index 0, which is
    // "resume" here.
    keys.order = {resume, settings, quit};
    keys.priority = kFocusPriority;
    Own(resume.Clicked.Subscribe([this] { Close(); }));
    Own(settings.Clicked.Subscribe([this] { ShowSettings(true); }));
    Own(quit.Clicked.Subscribe([] { engine::App::Current().Quit(); }));
}

void PauseMenu::BuildSettings(engine::Transform& card) {
    engine::Scene& s = scene();
    engine::RectTransform& page = UiFactory::CreateElement(s, "PauseSettings", card, {860, 1180});
    settingsPage_ = page.gameObject();
    Label(s, page.transform(), "Title", {760, 120}, {0, 480}, T("设置"), 80);
    // Without the sound volumes the page has no rows, and "back" becomes the first place in the
    // focus order.
    if (SoundVolumes* volumes = SoundVolumes::Instance()) {
        float y = 330;
        for (const screens::VolumeRowDef& row : screens::kVolumeRows) {
            // The row names a member of SoundVolumes, and ->* picks that property from the live
            // instance. Rows go down 130 at a time: 330, 200, 70.
            AddVolumeRow(page.transform(), row.label, volumes->*row.volume, y);
            y -= 130;
        }
    }
    Label(s, page.transform(), "ControlsTitle", {760, 80}, {0, -50}, T("操作"), 50);
    engine::Text& controls =
        Label(s, page.transform(), "Controls", {760, 300}, {0, -230},
              T("拖动或方向键/WASD：移动") + "\n" + T("松开或空格键：发射") + "\n" + T("手柄：左摇杆移动，X/RB/RT发射") +
                  "\n" + T("Esc/手柄开始键：暂停") + "\n" + T("F11：全屏　F12：截图"),
              34);
    controls.alignment = engine::TextAnchor::MiddleLeft;
    engine::Button& back = ButtonAt(s, page.transform(), "Back", {500, 130}, {0, -470}, T("返回"));
    backButton = back;
    engine::FocusGroup& keys = page.gameObject().AddComponent<engine::FocusGroup>();
    // Each row adds its − and + buttons in that order, so with three rows they take places 0 to 5
    // and "back" takes 6.
    for (const VolumeRow& row : volumeRows) {
        keys.order.push_back(row.lower);
        keys.order.push_back(row.raise);
    }
    keys.order.push_back(back);
    keys.priority = kFocusPriority;
    Own(back.Clicked.Subscribe([this] { ShowSettings(false); }));
    page.gameObject().SetActive(false);
}

void PauseMenu::AddVolumeRow(engine::Transform& parent, const char* label, engine::ReactiveProperty<int>& volume,
                             float y) {
    engine::Scene& s = scene();
    engine::Text& name = Label(s, parent, "VolumeLabel", {300, 100}, {-230, y}, T(label), 44);
    name.alignment = engine::TextAnchor::MiddleLeft;
    engine::Button& lower = ButtonAt(s, parent, "Lower", {110, 100}, {20, y}, "−");
    engine::Text& value = Label(s, parent, "VolumeValue", {160, 100}, {155, y}, "", 44);
    engine::Button& raise = ButtonAt(s, parent, "Raise", {110, 100}, {290, y}, "+");
    // The row is stored first because the binding below is given the stored entry, not a
    // temporary.
    volumeRows.push_back({lower, raise, value});
    screens::BindVolumeRow(*this, volume, volumeRows.back());
}

void PauseMenu::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    // The settings are tested first because open() is also true while they show; the other way
    // round Esc would close the panel instead of going back one page.
    if (settingsShown())
        ShowSettings(false);
    else if (open())
        Close();
    else if (MatchRunning())
        Open();
}

bool PauseMenu::open() const {
    const engine::GameObject* panel = panel_.Get();
    // False before Start has built the panel, and after the panel object is gone.
    return panel && panel->activeSelf();
}

bool PauseMenu::settingsShown() const {
    const engine::GameObject* page = settingsPage_.Get();
    // The page's own flag is not enough: Close hides only the panel, so a panel closed from the
    // settings leaves that flag on.
    return open() && page && page->activeSelf();
}

void PauseMenu::Open() {
    engine::GameObject* panel = panel_.Get();
    if (!panel) return;
    panel->SetActive(true);
    // Also resets the page, so the panel opens on the main one even if it was last closed from the
    // settings.
    ShowSettings(false);  // after the panel shows, so its first button can take the focus
    engine::Pause::Set(engine::Pause::Reason::Menu, true);
}

void PauseMenu::Close() {
    if (engine::GameObject* panel = panel_.Get()) panel->SetActive(false);
    // Runs even when the panel is missing or already hidden, so that a title start drops the
    // menu's pause whatever the panel's state. Only the Menu reason is cleared.
    engine::Pause::Set(engine::Pause::Reason::Menu, false);
}

void PauseMenu::ShowSettings(bool shown) {
    // Focus moves after both pages have been switched, since the page to focus may have been
    // inactive until then. A page without a focus group is still shown.
    engine::GameObject* show = (shown ? settingsPage_ : mainPage_).Get();
    if (engine::GameObject* page = mainPage_.Get()) page->SetActive(!shown);
    if (engine::GameObject* page = settingsPage_.Get()) page->SetActive(shown);
    if (show)
        if (auto* keys = show->GetComponent<engine::FocusGroup>()) keys->Focus(0);
}

}  // namespace content
