/*
 * Puts character models under interface holders, made from a skin, copied from a living model, or
 * reused from a store of copies. Each way ends in Adopt, which parents and places the figure.
 * UiFigureCopies works in rounds: PutAway hides all copies and frees them, then Show hands them
 * out again, building a new one only when no free copy of that original is left.
 */
#include "screens/UiFigure.h"

#include <vector>

#include "arena/Model.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiModel.h"
#include "progression/SkinManager.h"

namespace screens {

namespace {

// A null figure passes through, so callers need no check of their own. The holder gets its UiModel
// once, however many figures follow.
Model* Adopt(engine::GameObject& holder, Model* figure, const FigurePlacement& placement) {
    if (!figure) return nullptr;
    if (!holder.GetComponent<engine::UiModel>()) holder.AddComponent<engine::UiModel>();
    // Parented before placing, because the placement is in the holder's local space.
    figure->transform().SetParent(&holder.transform(), false);
    Place(*figure, placement);
    return figure;
}

}  // namespace

Model* MakeUiFigure(SkinManager& skins, engine::GameObject& holder, const User::Skin& skin, const FigurePlacement& placement) {
    return Adopt(holder, skins.MakeFigure(skin), placement);
}

Model* MakeUiFigureLike(engine::GameObject& holder, const Model& original, const FigurePlacement& placement) {
    // A model without a template cannot be copied, and the caller gets null.
    if (!original.figureTemplate) return nullptr;
    Model* copy = original.figureTemplate(holder.scene(), nullptr).GetComponentInChildren<Model>(true);
    if (copy) {
        copy->canChangeColor = original.canChangeColor;
        copy->SetBodyColor(original.GetColor());
    }
    return Adopt(holder, copy, placement);
}

Model* UiFigureCopies::Show(engine::GameObject& holder, const Model& original, const FigurePlacement& placement) {
    // Drops entries whose original is gone, destroying the leftover copy, and entries whose copy
    // is gone. Each entry left has a living copy, which the loop below relies on.
    std::erase_if(copies_, [&holder](const Copy& c) {
        if (c.original) return !c.copy;
        if (Model* orphan = c.copy.Get()) holder.scene().Destroy(orphan->gameObject());
        return true;
    });
    for (Copy& c : copies_) {
        Model* copy = c.copy.Get();
        // A copy already handed out this round is skipped, so showing one original twice yields
        // two figures.
        if (c.shown || c.original.Get() != &original) continue;
        c.shown = true;
        copy->gameObject().SetActive(true);
        // The original may have changed colour since the copy was made, so the colour is taken
        // over on each reuse.
        copy->canChangeColor = original.canChangeColor;
        copy->SetBodyColor(original.GetColor());
        return Adopt(holder, copy, placement);
    }
    Model* copy = MakeUiFigureLike(holder, original, placement);
    if (copy) copies_.push_back({original, *copy, true});
    return copy;
}

// Hides the copies without destroying them; clearing `shown` is what lets Show reuse them.
void UiFigureCopies::PutAway() {
    for (Copy& c : copies_) {
        if (Model* copy = c.copy.Get()) copy->gameObject().SetActive(false);
        c.shown = false;
    }
}

void Place(Model& figure, const FigurePlacement& placement) {
    engine::Transform& t = figure.transform();
    t.SetLocalPosition(placement.position);
    t.SetLocalEulerAngles(placement.euler);
    t.SetLocalScale(engine::Vec3(placement.scale));
}

void ClearUiFigures(engine::GameObject& holder) {
    // Collected first, so the list of children is not changed while it is being walked. Children
    // without a Model of their own are left alone.
    std::vector<Model*> figures;
    for (engine::Transform* child : holder.transform().children())
        if (Model* m = child->gameObject().GetComponent<Model>()) figures.push_back(m);
    for (Model* m : figures) {
        m->gameObject().SetActive(false);  // gone from this frame already
        holder.scene().Destroy(m->gameObject());
    }
}

}  // namespace screens
