// The desktop's pause panel: Esc (a controller's Start or Back arrives as Esc) during the countdown
// or play freezes the match (engine::Pause, the Menu reason) and shows "resume", "settings" and
// "quit the game"; the settings page holds the master, music and effects volume rows and the
// controls. Esc or "resume" closes it and the match goes on where it stood. It shifts no state of
// the game flow, so the flow and its screens are untouched. Sits on its own canvas above the
// screens; builds its widgets when it starts. Main thread only.
#pragma once

#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "screens/VolumeRow.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace content {

class PauseMenu : public engine::Component {
public:
    PauseMenu() { SetNeeds(NeedsUpdate); }
    void Start() override;
    void Update() override;

    bool open() const;
    bool settingsShown() const;
    void Open();
    void Close();
    void ShowSettings(bool shown);

    // The widgets, for tests and for focus navigation.
    engine::WeakRef<engine::Button> resumeButton;
    engine::WeakRef<engine::Button> settingsButton;
    engine::WeakRef<engine::Button> quitButton;
    engine::WeakRef<engine::Button> backButton;
    // Per volume row (master, music, effects): its − and + buttons and its value text.
    using VolumeRow = screens::VolumeRow;
    std::vector<VolumeRow> volumeRows;

private:
    void BuildMain(engine::Transform& card);
    void BuildSettings(engine::Transform& card);
    void AddVolumeRow(engine::Transform& parent, const char* label, engine::ReactiveProperty<int>& volume, float y);

    engine::WeakRef<engine::GameObject> panel_;
    engine::WeakRef<engine::GameObject> mainPage_;
    engine::WeakRef<engine::GameObject> settingsPage_;
};

}  // namespace content
