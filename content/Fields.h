// The arenas in rotation, each a main disc and a ring of breakable parts with spawn points, its own
// scenery and its own lighting entry; and the default (title) lighting. Scene data.
#pragma once

#include <vector>

#include "arena/BreakablePart.h"  // before Field.h, which needs it complete
#include "arena/Field.h"
#include "arena/camera/LightSetting.h"

namespace content {

struct Stage {
    FieldDef field;
    LightSetting lighting;  // named after the field
};

// Three arenas: a sunny ice ring with a windmill, a sunset floe of angular pieces, and a snowy
// night glacier under a sky in two rings that crumble from the outside in.
std::vector<Stage> Stages();
LightSetting DefaultLighting();

}  // namespace content
