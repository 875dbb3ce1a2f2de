// The store-rating dialog of the device side, reached through the device bridge: the game resets
// the dialog's first-show time and asks it to open; the dialog's own throttling decides the rest.
// The player's answer comes back to GamePlugin::reportComment. Main thread.
#pragma once

class AppRater {
public:
    static void SetFirstShowTime(int time);
    static void ShowRatingDialog();
};
