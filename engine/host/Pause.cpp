/*
 * Keeps one flag per pause reason and acts only when the answer to "is at least one held?"
 * changes. Set is the single place where flags change: on such a change it stops or restores the
 * time scale, suspends or resumes audio, then notifies subscribers. The state is shared by the
 * whole process, so AttachTo first clears what an earlier App left.
 */
#include "engine/host/Pause.h"

#include <array>
#include <cstddef>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

struct State {
    std::array<bool, static_cast<std::size_t>(Pause::Reason::Count)> held{};
    float resumeScale = 1;
    Subject<bool> changed;
    std::uint64_t attachment = 0;
};

State& S() {
    static State state;
    return state;
}

bool Any() {
    for (bool h : S().held)
        if (h) return true;
    return false;
}

}  // namespace

void Pause::AttachTo(App& app) {
    Reset();
    // Hooks are not removed here. A later AttachTo raises the number, and the older hook then no
    // longer matches and does nothing.
    const std::uint64_t token = ++S().attachment;
    // After Input's latch (0), before the UI routes the pointer (50).
    app.AddHook(Phase::Input, [token] {
        if (token == S().attachment) Set(Reason::WindowInactive, !Input::windowActive());
    }, 10);
}

void Pause::Set(Reason reason, bool on) {
    State& s = S();
    bool& held = s.held[static_cast<std::size_t>(reason)];
    if (held == on) return;
    const bool before = Any();
    held = on;
    const bool after = Any();
    // With the window inactive, opening the menu changes a flag but not the outcome. Returning
    // here keeps resumeScale from being overwritten with the paused scale of 0.
    if (before == after) return;
    if (after) {
        s.resumeScale = Time::timeScale();
        Time::SetTimeScale(0);
    } else {
        Time::SetTimeScale(s.resumeScale);
    }
    Audio::SetSuspended(after);
    s.changed.OnNext(after);
}

bool Pause::Held(Reason reason) { return S().held[static_cast<std::size_t>(reason)]; }
bool Pause::paused() { return Any(); }
Observable<bool> Pause::OnPausedChanged() { return S().changed.AsObservable(); }

// Going through Set means that ending the last held reason also restores time and sound and
// publishes false.
void Pause::Reset() {
    for (std::size_t i = 0; i < S().held.size(); ++i) Set(static_cast<Reason>(i), false);
}

}  // namespace engine
