/*
 * Start resolves the contestant and the collider mask before it installs the first controller,
 * because ChangeAI hands both to the controller's Init.
 */
#include "ai/AIInputWrapper.h"

#include "ai/AIControllerAttackPlayer.h"
#include "ai/AIControllerStay.h"
#include "ai/AiServices.h"
#include "ai/Steering.h"
#include "arena/BallHolderController.h"

AIInputWrapper::AIInputWrapper(const AiServices& services) : services_(services) { SetNeeds(NeedsUpdate); }
AIInputWrapper::~AIInputWrapper() = default;

void AIInputWrapper::Start() {
    character = GetComponent<BallHolderController>();
    layerMask = Steering::FieldColliderMask();
    ChangeAI(AiType::Random);
}

void AIInputWrapper::Update() {
    if (ai_) ai_->Update();
}

void AIInputWrapper::ChangeAI(AiType type) {
    if (type == AiType::Random) type = AiType::AttackPlayer;
    // Each assignment below destroys the previous controller, so a raw pointer obtained from ai()
    // does not survive a switch.
    switch (type) {
        case AiType::Stay: ai_ = std::make_unique<AIControllerStay>(); break;
        case AiType::RandomWalk: ai_ = std::make_unique<AIControllerRandomWalk>(); break;
        case AiType::AttackPlayer: ai_ = std::make_unique<AIControllerAttackPlayer>(); break;
        default: break;
    }
    if (ai_) ai_->Init(*this, character.Get(), layerMask, services_.arena);
}
