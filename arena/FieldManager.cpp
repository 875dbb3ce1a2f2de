/*
 * Takes the arenas through a match: Start binds, initialises and hides every stage, and from then
 * on the events of the match states do the work. The start of Matching picks and resets one stage,
 * its end hands that stage to the lighting, and updates during play move it one step. These
 * handlers meet in currentField_, and Bind must have run before Start, which already reads
 * services_.
 */
#include "arena/FieldManager.h"

#include "arena/ArenaServices.h"
#include "arena/Field.h"
#include "arena/MatchServices.h"
#include "arena/camera/LightingController.h"
#include "flow/StateManager.h"

Field* FieldManager::currentField() const { return currentField_.Get(); }

void FieldManager::Start() {
    for (const auto& ref : stages) {
        if (Field* field = ref.Get()) {
            field->timeOfOnePlay = timeOfOnePlay;
            field->Bind(services_->match);
            field->Init();
            field->gameObject().SetActive(false);
        }
    }
    Own(StateManager::Matching.OnStart().Subscribe([this] { ChooseField(); }));
    Own(StateManager::Matching.OnEnd().Subscribe([this] {
        if (Field* field = currentField())
            if (LightingController* light = lighting.Get()) light->ChangeLighting(*field);
    }));
    auto step = [this] { StepField(); };
    Own(StateManager::Game.OnUpdate().Subscribe(step));
    Own(StateManager::LosePlayer.OnUpdate().Subscribe(step));
    Own(StateManager::Result.OnUpdate().Subscribe(step));
    Own(StateManager::Title.OnStart().Subscribe([this] {
        if (engine::GameObject* snow = snowEffect.Get()) snow->SetActive(true);
        if (LightingController* light = lighting.Get()) light->ResetLighting();
        if (Field* field = currentField()) field->gameObject().SetActive(false);
    }));
}

void FieldManager::ChooseField() {
    if (Field* old = currentField()) old->gameObject().SetActive(false);
    if (stages.empty()) return;
    const int played = services_->match.MatchesPlayed();
    const int count = static_cast<int>(stages.size());
    // The match count wraps round the stages: with 3 stages, 7 gives 1. Adding count before the
    // second modulo keeps a negative number in range, so −1 gives 2.
    Field* field = stages[static_cast<std::size_t>(((played % count) + count) % count)].Get();
    // An empty slot still replaces the old choice, and StepField then does nothing.
    currentField_ = field;
    if (!field) return;
    field->gameObject().SetActive(true);
    field->Reset();
    if (engine::GameObject* snow = snowEffect.Get()) snow->SetActive(field->SnowFall());
}

void FieldManager::StepField() {
    Field* field = currentField();
    if (!field) return;
    if (services_->match.BreakFieldEnabled())
        field->UpdateStatusForBreak();
    else
        field->UpdateStatus();
}
