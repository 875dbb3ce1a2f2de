// The receiver of the device side's messages, on the scene object "__gamePluginObject__": the
// rating dialog reports the button the player chose, which is counted by analytics. It also opens
// the rating dialog when the configuration's rating prompt asks for it. The dialog may report
// from any thread; the report reaches reportComment on the main thread in a later frame.
#pragma once

#include <string>

#include "flow/SingletonComponent.h"

class GamePlugin : public SingletonComponent<GamePlugin> {
public:
    void reportComment(const std::string& action);

protected:
    void CreatedValidly() override;
};
