// The identities of the AI's states, and their enumerator names as log messages write them.
#pragma once

#include <cstdint>
#include <string_view>

enum class StateID : std::int32_t {
    NullStateID = 0,  // no state; never a real state's identity
    InitStateID = 1,
    WalkStateID = 2,
    AttackStateID = 3,
    DeadStateID = 4,
};

constexpr std::string_view ToString(StateID id) {
    switch (id) {
        case StateID::NullStateID: return "NullStateID";
        case StateID::InitStateID: return "InitStateID";
        case StateID::WalkStateID: return "WalkStateID";
        case StateID::AttackStateID: return "AttackStateID";
        case StateID::DeadStateID: return "DeadStateID";
    }
    return "StateID?";
}
