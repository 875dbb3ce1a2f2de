// The process's stored progression records (statistics, authored achievements, skin catalogue), as
// the settings base loads and keeps them. The composition root and whatever starts over from a
// fresh data directory take them here, the one place that looks them up, and hand them on.
#pragma once

#include "progression/ProgressionServices.h"

namespace content {

// In the order they are read: the statistics, the authored achievements, the skin catalogue.
ProgressionRecords TakeProgressionRecords();
// The records read again from the current data directory (ReloadProgressionRecords), wired.
void ReloadProgression();

}  // namespace content
