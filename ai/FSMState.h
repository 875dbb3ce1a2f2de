// One state of an FSMSystem<T>: an identity, a table of named transitions to other states, entry
// and exit hooks, and Reason/Act, which the owner calls once per frame on the current state.
// Misuse is written to the error log and otherwise ignored, never thrown. Main thread only.
#pragma once

#include <map>
#include <string>

#include "ai/StateID.h"
#include "ai/Transition.h"
#include "engine/core/Log.h"

template <class T>
class FSMSystem;

template <class T>
class FSMState {
public:
    virtual ~FSMState() = default;

    StateID ID() const { return stateID; }
    FSMSystem<T>* FsmSystem() const { return _fsmSystem; }
    void SetFsmSystem(FSMSystem<T>* system) { _fsmSystem = system; }

    void AddTransition(Transition trans, StateID id) {
        if (trans == Transition::NullTransition) {
            engine::Log::Error("FSMState ERROR: NullTransition is not allowed for a real transition");
            return;
        }
        if (id == StateID::NullStateID) {
            engine::Log::Error("FSMState ERROR: NullStateID is not allowed for a real ID");
            return;
        }
        if (map.contains(trans)) {
            engine::Log::Error(std::string("FSMState ERROR: State ") + std::string(ToString(stateID)) +
                               " already has transition " + std::string(ToString(trans)) +
                               "Impossible to assign to another state");
            return;
        }
        map.emplace(trans, id);
    }

    void DeleteTransition(Transition trans) {
        if (trans == Transition::NullTransition) {
            engine::Log::Error("FSMState ERROR: NullTransition is not allowed");
            return;
        }
        if (map.erase(trans) > 0) return;
        engine::Log::Error(std::string("FSMState ERROR: Transition ") + std::string(ToString(trans)) + " passed to " +
                           std::string(ToString(stateID)) + " was not on the state's transition list");
    }

    StateID GetOutputState(Transition trans) const {
        auto found = map.find(trans);
        return found == map.end() ? StateID::NullStateID : found->second;
    }

    virtual void DoBeforeEntering() {}
    virtual void DoBeforeLeaving() {}
    virtual void Reason() = 0;
    virtual void Act() = 0;

protected:
    StateID stateID = StateID::NullStateID;

private:
    std::map<Transition, StateID> map;
    FSMSystem<T>* _fsmSystem = nullptr;
};
