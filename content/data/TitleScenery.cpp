/*
 * Shows or hides its own game object on two flow events, through subscriptions the component owns.
 */
#include "content/data/TitleScenery.h"

#include "engine/scene/GameObject.h"
#include "flow/StateManager.h"

namespace content {

void TitleScenery::Awake() {
    Own(StateManager::Title.OnStart().Subscribe([this] { gameObject().SetActive(true); }));
    Own(StateManager::Matching.OnStart().Subscribe([this] { gameObject().SetActive(false); }));
}

}  // namespace content
