// Which of the two AI families steers the opponents: the steering controllers (AIInputWrapper) or
// the state machine tuned by the difficulty table (AIStateMachine). The opponent template of the
// scene picks one; the command line may pick the other. Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/Template.h"

class ISnowBallInput;
struct AiServices;
namespace engine {
class GameObject;
}

enum class AiFamily { Steering, StateMachine };

// The family of the scene's opponent template unless the command line says otherwise.
inline constexpr AiFamily kDefaultAiFamily = AiFamily::StateMachine;

// "steering" or "fsm" (as the command line writes them); none for anything else.
std::optional<AiFamily> ParseAiFamily(std::string_view name);
std::string_view AiFamilyName(AiFamily family);

// Adds the family's input component to a contestant's object (an ArenaFactory addInput).
ISnowBallInput& AddAiInput(engine::GameObject& contestantObject, AiFamily family, const AiServices& services);

// The template building what `base` builds, with the opponent's steering source replaced by the
// family's input component. For scenes whose opponent template carries another source (a bot).
engine::Template WithAiFamily(engine::Template base, AiFamily family, const AiServices& services);
