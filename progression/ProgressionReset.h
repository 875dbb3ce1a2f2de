// Reads the process-wide progression records (user statistics, asset achievements, skin catalogue
// selection) again from the current data directory, after forgetting the storage objects (see
// storage/StorageReset.h), as the next run of the program would. Tests call it between cases; the game does not need it.
#pragma once

#include "progression/ProgressionServices.h"

void ReloadProgressionRecords(const ProgressionRecords& records);
