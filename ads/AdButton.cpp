/*
 * Asks the ad manager about reward videos once per frame and scales the button to match, unless
 * the flag copied from the configuration at construction is false, in which case Start ends the
 * polling.
 */
#include "ads/AdButton.h"

#include "ads/AdManager.h"
#include "config/AppConfig.h"
#include "engine/scene/GameObject.h"

AdButton::AdButton() : hideWhileUnavailable(AppConfig::Instance().showAdWhenAvailable) { SetNeeds(NeedsUpdate); }

void AdButton::Start() {
    if (!hideWhileUnavailable) SetEnabled(false);
}

void AdButton::Update() {
    const float s = AdManager::Instance().canShowRewardAd() ? 1.0f : 0.0f;
    transform().SetLocalScale({s, s, s});
}
