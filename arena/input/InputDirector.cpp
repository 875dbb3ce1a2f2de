#include "arena/input/InputDirector.h"

#include "arena/ISnowBallInput.h"
#include "engine/scene/Transform.h"
#include "flow/StateManager.h"

void InputDirector::Awake() {
    Own(StateManager::Title.OnStart().Subscribe([this] { transform().SetRotation(engine::Euler(0, 135, 0)); }));
    Own(StateManager::CountDown.OnUpdate().Subscribe([this] { Follow(); }));
    Own(StateManager::Game.OnUpdate().Subscribe([this] { Follow(); }));
}

void InputDirector::Follow() {
    ISnowBallInput* source = input.Get();
    // With no direction there is nothing to look at; the marker keeps its facing.
    if (!source || engine::SqrMagnitude(source->Direction()) == 0) return;
    transform().LookAt(transform().position() + source->Direction());
}
