#include "progression/SkinManager.h"

#include "arena/Model.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

Model* SkinManager::GetRandomSkin(int rank) {
    std::vector<const SkinTemplate*> allowed;
    for (const auto& t : SkinTemplates)
        if (t.make && t.rankLevel <= rank + 1) allowed.push_back(&t);
    if (allowed.empty())
        for (const auto& t : SkinTemplates)
            if (t.make) allowed.push_back(&t);
    if (allowed.empty()) return nullptr;
    const SkinTemplate& chosen = *allowed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allowed.size())))];
    engine::GameObject& figure = chosen.make(scene(), nullptr);
    Model* model = figure.GetComponentInChildren<Model>(true);
    if (model && !palette.empty())
        model->SetColor(palette[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(palette.size())))]);
    return model;
}
