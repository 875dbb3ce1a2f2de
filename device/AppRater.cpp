/*
 * Forwards both calls unchanged to the bridge's rating service and keeps no state.
 */
#include "device/AppRater.h"

#include "engine/bridge/Device.h"

void AppRater::SetFirstShowTime(int time) { engine::bridge::Device::rating().setFirstShowTime(time); }
void AppRater::ShowRatingDialog() { engine::bridge::Device::rating().showRatingDialogUntilPermit(); }
