// Connects the screens' advert and analytics seams to the advert controller and the analytics
// service of the scene, and the advert controller's no-video notice to the message banner. Call
// once the screens are built. Main thread.
#pragma once

class MessagePopup;
namespace screens {
struct RewardFlows;
struct ScreenAnalytics;
}  // namespace screens

namespace content {

void WireAdsToScreens(screens::RewardFlows& flows, screens::ScreenAnalytics& analytics, MessagePopup& banner);
// The screens' analytics seam alone (part of WireAdsToScreens): their events go to the analytics
// service of the scene.
void WireScreenAnalytics(screens::ScreenAnalytics& analytics);

}  // namespace content
