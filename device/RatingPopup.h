// The desktop's store-rating dialog: an in-game popup asking the player to rate the game, with
// three answers ("rate", "later", "never") reported back to the game as the device would. It opens
// once per request unless one is already open or the player chose "rate" or "never". Main thread.
#pragma once

#include "engine/bridge/DeviceServices.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"

class RatingPopup final : public engine::bridge::RatingDialog {
public:
    static constexpr const char* Question = "喜欢这个游戏吗?给我们评个分吧!";
    static constexpr const char* RateText = "去评分";
    static constexpr const char* LaterText = "以后再说";
    static constexpr const char* NeverText = "不再提醒";
    static constexpr engine::Color PanelColor{0.23f, 0.42f, 0.72f, 1};

    void setFirstShowTime(int time) override { firstShowTime_ = time; }
    void showRatingDialogUntilPermit() override;
    void SetReportHandler(ReportHandler handler) override { report_ = std::move(handler); }

    bool open() const { return popup_.Get() != nullptr; }
    // What pressing one of the answers does ("rate", "later" or "never").
    void Answer(const std::string& action);

private:
    engine::WeakRef<engine::GameObject> popup_;
    ReportHandler report_;
    int firstShowTime_ = 0;
    bool settled_ = false;  // rated, or asked not to be asked again
};
