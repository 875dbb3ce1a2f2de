/*
 * Opens and closes the pause panel and keeps the Menu pause in step with it. Update is the centre:
 * it closes the panel when its layer has gone, and otherwise turns Esc into one step back or into
 * opening. Which page shows is read from the objects' active flags, so there is no separate state
 * to keep in line.
 */
#include "screens/PauseMenu.h"

#include "arena/SoundVolumes.h"
#include "engine/core/App.h"
#include "engine/host/Pause.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"

namespace {
// Above every screen's keyboard order, as the panel is drawn above every screen.
constexpr int kFocusPriority = 1000;
}  // namespace

void PauseMenu::Start() {
    for (const auto& page : {mainPage, settingsPage})
        if (engine::GameObject* g = page.Get())
            if (auto* keys = g->GetComponent<engine::FocusGroup>()) keys->priority = kFocusPriority;
    if (engine::Button* b = resumeButton.Get()) Own(b->Clicked.Subscribe([this] { Close(); }));
    if (engine::Button* b = settingsButton.Get()) Own(b->Clicked.Subscribe([this] { ShowSettings(true); }));
    if (engine::Button* b = quitButton.Get()) Own(b->Clicked.Subscribe([] { engine::App::Current().Quit(); }));
    if (engine::Button* b = backButton.Get()) Own(b->Clicked.Subscribe([this] { ShowSettings(false); }));
    // Row i is tied to the volume that entry i of kVolumeRows points to, so both arrays must keep
    // the same order.
    if (SoundVolumes* volumes = SoundVolumes::Instance())
        for (std::size_t i = 0; i < std::size(volumeRows); ++i)
            screens::BindVolumeRow(*this, volumes->*screens::kVolumeRows[i].volume, volumeRows[i]);
}

void PauseMenu::Update() {
    if (open() && !Pausable()) {
        Close();  // the match ended under the panel
        return;
    }
    // Esc stays this component's rather than a back button's, so one press is one step back.
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    // Settings must be tested before open(), which is true on that page too and would close the
    // whole panel.
    if (settingsShown())
        ShowSettings(false);
    else if (open())
        Close();
    else if (Pausable())
        Open();
}

// Asks the parent layer, since the panel itself is inactive while closed. A missing panel or
// parent counts as not pausable.
bool PauseMenu::Pausable() const {
    const engine::GameObject* g = panel.Get();
    const engine::Transform* layer = g ? g->transform().parent() : nullptr;
    return layer && layer->gameObject().activeInHierarchy();
}

// Reads the panel's own flag, which stays set when the layer above it hides; that is how Update
// notices a panel left open.
bool PauseMenu::open() const {
    const engine::GameObject* g = panel.Get();
    return g && g->activeSelf();
}

bool PauseMenu::settingsShown() const {
    const engine::GameObject* page = settingsPage.Get();
    // The page keeps its flag after Close, so the panel must be open as well.
    return open() && page && page->activeSelf();
}

void PauseMenu::Open() {
    engine::GameObject* g = panel.Get();
    if (!g) return;
    g->SetActive(true);
    ShowSettings(false);  // after the panel shows, so its first button can take the focus
    engine::Pause::Set(engine::Pause::Reason::Menu, true);
}

void PauseMenu::Close() {
    if (engine::GameObject* g = panel.Get()) g->SetActive(false);
    // Released even if the panel no longer exists, so the match can't stay frozen by it.
    engine::Pause::Set(engine::Pause::Reason::Menu, false);
}

void PauseMenu::ShowSettings(bool shown) {
    engine::GameObject* show = (shown ? settingsPage : mainPage).Get();
    if (engine::GameObject* page = mainPage.Get()) page->SetActive(!shown);
    if (engine::GameObject* page = settingsPage.Get()) page->SetActive(shown);
    // Focus comes last, once the page is active.
    if (show)
        if (auto* keys = show->GetComponent<engine::FocusGroup>()) keys->Focus(0);
}
