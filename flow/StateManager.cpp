/*
 * Moves the game between screens along a fixed table of shifts, publishing each state's end and
 * start. The states and the current pointer are static and outlive a manager, so Awake rewinds the
 * pointer and declares the table before Start subscribes the automatic shifts.
 */
#include "flow/StateManager.h"

#include "engine/core/App.h"
#include "engine/rx/Timers.h"

StateManager::State StateManager::Init("Init");
StateManager::State StateManager::Title("Title");
StateManager::State StateManager::SkinUI("Skin");
StateManager::State StateManager::SettingUI("Skin");
StateManager::State StateManager::Matching("Matching");
StateManager::State StateManager::CountDown("CountDown");
StateManager::State StateManager::Game("Game");
StateManager::State StateManager::LosePlayer("Lose");
StateManager::State StateManager::Success("Success");
StateManager::State StateManager::Result("Result");
StateManager::State StateManager::RouletteUI("Roulette");
StateManager::State StateManager::Back("Back");
StateManager::State StateManager::Tournament("Tournament");
StateManager::State* StateManager::current = &StateManager::Init;

// An undeclared shift is silently dropped. End handlers still see the old state as current; start
// handlers see the new one, so Back's can shift on to Title at once.
void StateManager::State::ShiftTo(State& next) {
    if (!CanShiftTo(next)) return;
    EndSubject.OnNext();
    StateManager::current = &next;
    next.StartSubject.OnNext();
}

// The targets are kept in sets, so declaring them again for a later manager changes nothing.
void StateManager::DeclareShifts() {
    Init > Title;
    Title > SkinUI;
    SkinUI > Title;
    Title > SettingUI;
    SettingUI > Title;
    Title > Matching;
    Matching > CountDown;
    CountDown > Game;
    Game > LosePlayer;
    Game > Success;
    LosePlayer > Result;
    Success > Result;
    Result > RouletteUI;
    Result > Back;
    RouletteUI > Back;
    Back > Title;
    // The pause panel's way out of a match.
    CountDown > Back;
    Game > Back;
    Tournament > Title;
    Title > Tournament;
    Tournament > Matching;
}

void StateManager::Awake() {
    if (engine::App::HasCurrent()) engine::App::Current().SetTargetFrameRate(60);
    instance = this;
    // Assigned directly, so no end or start is published.
    current = &Init;
    DeclareShifts();
}

void StateManager::Start() {
    Own(engine::rx::TimerFrames(2).Subscribe([this] { ShiftTo(Title); }));
    // The table is checked against whichever state is current when the delay fires.
    Own(engine::rx::Delay(LosePlayer.OnStart(), 1.0).Subscribe([this] { ShiftTo(Result); }));
    Own(Back.OnStart().Subscribe([this] { ShiftTo(Title); }));
}
