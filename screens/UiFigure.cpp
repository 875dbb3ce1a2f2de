#include "screens/UiFigure.h"

#include <vector>

#include "arena/Model.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiModel.h"
#include "progression/SkinManager.h"

namespace screens {

Model* MakeUiFigure(engine::GameObject& holder, const User::Skin& skin, const FigurePlacement& placement) {
    SkinManager* skins = SkinManager::Instance();
    Model* figure = skins ? skins->MakeFigure(skin) : nullptr;
    if (!figure) return nullptr;
    if (!holder.GetComponent<engine::UiModel>()) holder.AddComponent<engine::UiModel>();
    figure->transform().SetParent(&holder.transform(), false);
    Place(*figure, placement);
    return figure;
}

void Place(Model& figure, const FigurePlacement& placement) {
    engine::Transform& t = figure.transform();
    t.SetLocalPosition(placement.position);
    t.SetLocalEulerAngles(placement.euler);
    t.SetLocalScale(engine::Vec3(placement.scale));
}

void ClearUiFigures(engine::GameObject& holder) {
    std::vector<Model*> figures;
    for (engine::Transform* child : holder.transform().children())
        if (Model* m = child->gameObject().GetComponent<Model>()) figures.push_back(m);
    for (Model* m : figures) {
        m->gameObject().SetActive(false);  // gone from this frame already
        holder.scene().Destroy(m->gameObject());
    }
}

}  // namespace screens
