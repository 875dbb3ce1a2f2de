// The named transitions a state may keep in its table, and their enumerator names as log messages
// write them.
#pragma once

#include <cstdint>
#include <string_view>

enum class Transition : std::int32_t {
    NullTransition = 0,  // no transition; never a real one
    START_GAME = 1,
};

constexpr std::string_view ToString(Transition trans) {
    switch (trans) {
        case Transition::NullTransition: return "NullTransition";
        case Transition::START_GAME: return "START_GAME";
    }
    return "Transition?";
}
