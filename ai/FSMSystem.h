// A finite-state machine that belongs to one owner of type T (an engine object, held weakly): its
// registered states in the order added, the current one, and the difficulty strategy every state
// reads. States change the current state themselves through SetCurrentState, also from inside their
// own Act (the switch completes before Act continues). Misuse is written to the error log and
// otherwise ignored, never thrown. The machine shares its states with whoever created them; a state
// belongs to at most one machine. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AiStrategy.h"
#include "ai/FSMState.h"
#include "engine/scene/WeakRef.h"

template <class T>
class FSMSystem {
public:
    using State = FSMState<T>;

    FSMSystem(T* owner, std::shared_ptr<::AiStrategy> aiStrategy) : owner(owner), _aiStrategy(std::move(aiStrategy)) {}
    FSMSystem(const FSMSystem&) = delete;
    FSMSystem& operator=(const FSMSystem&) = delete;
    ~FSMSystem() {
        // States may outlive the machine in their creator's hands; they must not point back at it.
        for (const auto& s : states)
            if (s->FsmSystem() == this) s->SetFsmSystem(nullptr);
        if (currentState && currentState->FsmSystem() == this) currentState->SetFsmSystem(nullptr);
    }

    const std::shared_ptr<::AiStrategy>& AiStrategy() const { return _aiStrategy; }
    void SetAiStrategy(std::shared_ptr<::AiStrategy> strategy) { _aiStrategy = std::move(strategy); }
    StateID CurrentStateID() const { return currentStateID; }
    State* CurrentState() const { return currentState.get(); }
    T* Owner() const { return owner.Get(); }
    void SetOwner(T* value) { owner = value; }
    const std::vector<std::shared_ptr<State>>& States() const { return states; }

    void AddState(std::shared_ptr<State> s) {
        if (!s) {
            engine::Log::Error("FSM ERROR: Null reference is not allowed");
            return;
        }
        if (states.empty()) {
            s->SetFsmSystem(this);
            states.push_back(s);
            currentState = std::move(s);
            currentStateID = currentState->ID();
            return;
        }
        for (const auto& registered : states) {
            if (registered->ID() == s->ID()) {
                engine::Log::Error(std::string("FSM ERROR: Impossible to add state ") + std::string(ToString(s->ID())) +
                                   " because state has already been added");
                return;
            }
        }
        s->SetFsmSystem(this);
        states.push_back(std::move(s));
    }

    void DeleteState(StateID id) {
        if (id == StateID::NullStateID) {
            engine::Log::Error("FSM ERROR: NullStateID is not allowed for a real state");
            return;
        }
        for (auto it = states.begin(); it != states.end(); ++it) {
            if ((*it)->ID() == id) {
                states.erase(it);
                return;
            }
        }
        engine::Log::Error(std::string("FSM ERROR: Impossible to delete state ") + std::string(ToString(id)) +
                           ". It was not on the list of states");
    }

    void PerformTransition(Transition trans) {
        if (trans == Transition::NullTransition) {
            engine::Log::Error("FSM ERROR: NullTransition is not allowed for a real transition");
            return;
        }
        SetCurrentState(currentState ? currentState->GetOutputState(trans) : StateID::NullStateID);
    }

    void SetCurrentState(StateID stateID) {
        if (stateID == StateID::NullStateID) {
            engine::Log::Error("FSM ERROR: Cannot change to Null State!");
            return;
        }
        currentStateID = stateID;
        for (const auto& s : states) {
            if (s->ID() != stateID) continue;
            // Keep the found state alive across the hooks: a hook may delete states.
            std::shared_ptr<State> next = s;
            if (currentState) currentState->DoBeforeLeaving();
            currentState = next;
            currentState->DoBeforeEntering();
            return;
        }
    }

private:
    engine::WeakRef<T> owner;
    std::shared_ptr<::AiStrategy> _aiStrategy;
    std::vector<std::shared_ptr<State>> states;
    StateID currentStateID = StateID::NullStateID;
    std::shared_ptr<State> currentState;
};
