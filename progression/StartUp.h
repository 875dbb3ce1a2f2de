// The program's start-up for progression, run once before the scene is built, over the records the
// composition root takes: wires them to one another, checks the authored achievements against the
// statistics, then does the day's login bookkeeping.
#pragma once

#include "progression/ProgressionServices.h"

// The catalogue follows the statistics and the skins their authored achievements; no check runs.
// Again after a reload is harmless.
void WireProgressionRecords(const ProgressionRecords& records);
void StartUpProgression(const ProgressionRecords& records);
