// The desktop's pause panel: Esc (a controller's Start or Back arrives as Esc) during the countdown
// or play freezes the match (engine::Pause, the Menu reason) and shows "resume", "settings", "back
// to the title" and "quit the game"; the settings page holds the master, music and effects volume
// rows and the controls, and "quit" asks first on a page of its own. Esc or "resume" closes it and
// the match goes on where it stood; Esc on a page goes back to the panel. Only "back to the title"
// shifts the game flow: the match is left unfinished (a tournament match counts as lost). Its layout (content/ScreenLayouts)
// sits on a layer above every screen that is shown only while a match runs; the panel opens only
// while that layer shows, and a pause it holds ends when the layer hides. Main thread only.
#pragma once

#include <iterator>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "screens/VolumeRow.h"

namespace engine {
class Button;
}  // namespace engine

namespace screens {
struct ScreenServices;
}
class PauseMenu : public engine::Component {
public:
    explicit PauseMenu(const screens::ScreenServices& services) : services_(services) { SetNeeds(NeedsUpdate); }

    engine::WeakRef<engine::GameObject> panel;
    engine::WeakRef<engine::GameObject> mainPage;
    engine::WeakRef<engine::GameObject> settingsPage;
    engine::WeakRef<engine::Button> resumeButton;
    engine::WeakRef<engine::Button> settingsButton;
    engine::WeakRef<engine::Button> titleButton;
    engine::WeakRef<engine::Button> quitButton;
    engine::WeakRef<engine::Button> backButton;
    engine::WeakRef<engine::GameObject> quitPage;
    engine::WeakRef<engine::Button> quitConfirmButton;
    engine::WeakRef<engine::Button> quitCancelButton;
    using VolumeRow = screens::VolumeRow;
    // In the order of screens::kVolumeRows.
    VolumeRow volumeRows[std::size(screens::kVolumeRows)];

    // The layout's element names; the volume rows' elements carry the prefix "Pause".
    template <class B>
    void BindFields(B& bind) {
        bind("PausePanel", panel)("PauseMain", mainPage)("PauseSettings", settingsPage)("ResumeButton", resumeButton)(
            "PauseSettingsButton", settingsButton)("PauseTitleButton", titleButton)("QuitButton", quitButton)(
            "PauseBackButton", backButton)("PauseQuit", quitPage)("QuitConfirmButton", quitConfirmButton)(
            "QuitCancelButton", quitCancelButton);
        screens::BindVolumeRowFields(bind, volumeRows, "Pause");
    }

    void Start() override;
    void Update() override;

    enum class Page { Main, Settings, Quit };

    bool open() const;
    bool settingsShown() const { return shown(Page::Settings); }
    bool shown(Page page) const;
    void Open();
    void Close();
    void ShowPage(Page page);
    void ShowSettings(bool shown) { ShowPage(shown ? Page::Settings : Page::Main); }
    // Leaves the match for the title screen.
    void BackToTitle();

private:
    engine::GameObject* PageObject(Page page) const;
    // The layer the panel sits on shows (a match runs).
    bool Pausable() const;

    const screens::ScreenServices& services_;
};
