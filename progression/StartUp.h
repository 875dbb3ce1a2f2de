// The program's start-up hook for progression, run once before the scene is built: initialises
// the asset achievement manager, then the day's login bookkeeping of the user statistics.
#pragma once

void StartUpProgression();
