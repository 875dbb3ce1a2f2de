// Forgets the process-wide storage objects (the default storage with its cached data path, the
// key/value store repository with its cached stores), so the next use starts over from the current
// data directory. References to stores taken before the call must not be used after it. Tests call
// it between cases; the game does not need it.
#pragma once

void ResetStorageState();
