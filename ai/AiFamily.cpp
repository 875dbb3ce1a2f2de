/*
 * Translates family names to the enum and back, and attaches the matching input component to a
 * contestant. WithAiFamily wraps a template: the base builds its object first, then the
 * contestant's existing inputs give way to the one AddAiInput creates. A built object without a
 * contestant is returned as it is.
 */
#include "ai/AiFamily.h"

#include <vector>

#include "ai/AIInputWrapper.h"
#include "ai/AIStateMachine.h"
#include "arena/BallHolderController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

std::optional<AiFamily> ParseAiFamily(std::string_view name) {
    if (name == "steering") return AiFamily::Steering;
    if (name == "fsm") return AiFamily::StateMachine;
    return std::nullopt;
}

std::string_view AiFamilyName(AiFamily family) { return family == AiFamily::Steering ? "steering" : "fsm"; }

ISnowBallInput& AddAiInput(engine::GameObject& contestantObject, AiFamily family, const AiServices& services) {
    if (family == AiFamily::Steering) return contestantObject.AddComponent<AIInputWrapper>(services);
    return contestantObject.AddComponent<AIStateMachine>(services);
}

engine::Template WithAiFamily(engine::Template base, AiFamily family, const AiServices& services) {
    // The lambda owns base but holds services by reference, so services must outlive the returned
    // template.
    return [base = std::move(base), family, &services](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject& root = base(scene, parent);
        auto* contestant = root.GetComponentInChildren<BallHolderController>(true);
        if (!contestant) return root;
        engine::GameObject& body = contestant->gameObject();
        std::vector<ISnowBallInput*> others;
        // Collected before the new component is added, so that one is not among those destroyed.
        body.GetComponents(others);
        for (ISnowBallInput* other : others) scene.Destroy(*other);
        contestant->SetInput(&AddAiInput(body, family, services));
        return root;
    };
}
