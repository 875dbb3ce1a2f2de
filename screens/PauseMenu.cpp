/*
 * Runs the pause panel: Update reads Esc each frame and steps back, closes or opens, while the
 * buttons subscribed in Start switch pages, close the panel, go back to the title or quit. The
 * state is not stored in a field; open() and shown() read it from the active flags of the panel
 * and its pages. Open and Close therefore change the panel and the Menu pause reason together, and
 * ShowPage leaves at most one page active.
 */
#include "screens/PauseMenu.h"

#include "arena/GameRuleController.h"
#include "arena/SoundVolumes.h"
#include "engine/core/App.h"
#include "engine/host/Pause.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "flow/StateManager.h"
#include "progression/TournamentManager.h"
#include "screens/ScreenServices.h"

namespace {
// Above every screen's keyboard order, as the panel is drawn above every screen.
constexpr int kFocusPriority = 1000;
}  // namespace

void PauseMenu::Start() {
    for (const auto& page : {mainPage, settingsPage, quitPage})
        if (engine::GameObject* g = page.Get())
            if (auto* keys = g->GetComponent<engine::FocusGroup>()) keys->priority = kFocusPriority;
    if (engine::Button* b = resumeButton.Get()) Own(b->Clicked.Subscribe([this] { Close(); }));
    if (engine::Button* b = settingsButton.Get()) Own(b->Clicked.Subscribe([this] { ShowSettings(true); }));
    if (engine::Button* b = titleButton.Get()) Own(b->Clicked.Subscribe([this] { BackToTitle(); }));
    if (engine::Button* b = quitButton.Get()) Own(b->Clicked.Subscribe([this] { ShowPage(Page::Quit); }));
    if (engine::Button* b = quitConfirmButton.Get()) Own(b->Clicked.Subscribe([] { engine::App::Current().Quit(); }));
    for (auto* back : {&backButton, &quitCancelButton})
        if (engine::Button* b = back->Get()) Own(b->Clicked.Subscribe([this] { ShowPage(Page::Main); }));
    // The table entry holds a pointer to member, which picks the volume for the row of the same
    // index.
    for (std::size_t i = 0; i < std::size(volumeRows); ++i)
        screens::BindVolumeRow(*this, services_.volumes.*screens::kVolumeRows[i].volume, volumeRows[i]);
}

void PauseMenu::Update() {
    // Checked before the key: hiding the layer leaves the panel's own active flag set, so without
    // this Close the Menu pause would stay on after the match.
    if (open() && !Pausable()) {
        Close();  // the match ended under the panel
        return;
    }
    // Esc stays this component's rather than a back button's, so one press is one step back.
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (open() && !shown(Page::Main))
        ShowPage(Page::Main);
    else if (open())
        Close();
    else if (Pausable())
        Open();
}

bool PauseMenu::Pausable() const {
    // The parent is asked, not the panel, which is itself inactive while closed; a missing panel
    // or parent counts as not pausable.
    const engine::GameObject* g = panel.Get();
    const engine::Transform* layer = g ? g->transform().parent() : nullptr;
    return layer && layer->gameObject().activeInHierarchy();
}

bool PauseMenu::open() const {
    const engine::GameObject* g = panel.Get();
    return g && g->activeSelf();
}

engine::GameObject* PauseMenu::PageObject(Page page) const {
    switch (page) {
    case Page::Main: return mainPage.Get();
    case Page::Settings: return settingsPage.Get();
    case Page::Quit: return quitPage.Get();
    }
    return nullptr;
}

bool PauseMenu::shown(Page page) const {
    const engine::GameObject* g = PageObject(page);
    // Close hides only the panel and leaves the last page's flag set, so open() has to hold as
    // well.
    return open() && g && g->activeSelf();
}

void PauseMenu::Open() {
    engine::GameObject* g = panel.Get();
    if (!g) return;
    g->SetActive(true);
    ShowPage(Page::Main);  // after the panel shows, so its first button can take the focus
    engine::Pause::Set(engine::Pause::Reason::Menu, true);
}

void PauseMenu::Close() {
    if (engine::GameObject* g = panel.Get()) g->SetActive(false);
    engine::Pause::Set(engine::Pause::Reason::Menu, false);
}

void PauseMenu::ShowPage(Page page) {
    for (const Page each : {Page::Main, Page::Settings, Page::Quit})
        if (engine::GameObject* g = PageObject(each)) g->SetActive(each == page);
    // The focus moves only after the switch, when the page is active; a page without a FocusGroup
    // just shows.
    if (engine::GameObject* show = PageObject(page))
        if (auto* keys = show->GetComponent<engine::FocusGroup>()) keys->Focus(0);
}

void PauseMenu::BackToTitle() {
    Close();
    // Walking away from a tournament match loses it, as a defeat would: the ladder starts again.
    if (services_.rules.isTournament) services_.tournament.resetLevel(true);
    StateManager::current->ShiftTo(StateManager::Back);
}
