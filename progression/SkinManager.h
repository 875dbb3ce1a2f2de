// Dresses contestants: GetRandomSkin(rank) builds an opponent's figure from the templates whose rank
// level the rank reaches, coloured from the palette. The per-scene singleton; content gives the
// templates (stand-in figures until the skin catalogue exists). Main thread only.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Template.h"
#include "flow/SingletonComponent.h"

class Model;

class SkinManager : public SingletonComponent<SkinManager> {
public:
    struct SkinTemplate {
        int rankLevel = 0;  // lowest rank + 1 at which opponents may wear it
        engine::Template make;  // builds a figure carrying a Model
    };

    SkinManager() { SetNeeds(NeedsNone); }

    std::vector<SkinTemplate> SkinTemplates;
    std::vector<engine::Color> palette;

    // A new figure for an opponent of `rank`, or none when there are no templates.
    Model* GetRandomSkin(int rank);
};
