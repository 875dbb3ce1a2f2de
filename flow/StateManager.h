// The screen-level state machine every component hangs on: thirteen states, a fixed table of
// allowed shifts, and four event streams per state. A shift publishes the old state's end and the
// new state's start synchronously, nested inside whatever notification requested it.
#pragma once

#include <string>
#include <unordered_set>

#include "engine/rx/Subject.h"
#include "flow/SingletonComponent.h"

class StateManager : public SingletonComponent<StateManager> {
public:
    class State {
    public:
        explicit State(std::string name) : Name(std::move(name)) {}
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        const std::string Name;

        engine::Observable<> OnStart() { return StartSubject.AsObservable(); }
        engine::Observable<> OnEnd() { return EndSubject.AsObservable(); }
        engine::Observable<> OnUpdate() { return UpdateSubject.AsObservable(); }
        engine::Observable<> OnFixedUpdate() { return FixedUpdateSubject.AsObservable(); }

        // `current > next` declares that `current` may shift to `next`; `next < prev` declares the
        // same with the operands reversed.
        void operator>(State& next) { nextStates.insert(&next); }
        void operator<(State& prev) { prev > *this; }

        bool CanShiftTo(const State& next) const { return nextStates.contains(&next); }
        void ShiftTo(State& next);
        void Update() { UpdateSubject.OnNext(); }
        void FixedUdate() { FixedUpdateSubject.OnNext(); }

    private:
        friend class StateManager;
        engine::Subject<> StartSubject;
        engine::Subject<> EndSubject;
        engine::Subject<> UpdateSubject;
        engine::Subject<> FixedUpdateSubject;
        std::unordered_set<const State*> nextStates;
    };

    static State Init;
    static State Title;
    static State SkinUI;
    static State SettingUI;
    static State Matching;
    static State CountDown;
    static State Game;
    static State LosePlayer;
    static State Success;
    static State Result;
    static State RouletteUI;
    static State Back;
    static State Tournament;

    static State* current;

    void ShiftTo(State& next) { current->ShiftTo(next); }
    bool NowStateIs(const State& dest) const { return current == &dest; }

    // Creation replaces the singleton base's step: no duplicate check runs for the state machine.
    void Awake() override;
    void Start() override;
    void Update() override { current->Update(); }
    void FixedUpdate() override { current->FixedUdate(); }

private:
    static void DeclareShifts();
};
