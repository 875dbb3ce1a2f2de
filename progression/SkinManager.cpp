/*
 * Builds figures from catalogue looks and sends them to the player and the title viewer. Start,
 * TrySkin and ResetSkin make a figure through MakeFigure, which remembers its look, and pass it to
 * ChangeSkin, which colours it, hands it to the player's state controller and restarts the viewer
 * animation with a second figure of that look. SelectSkin stores a choice and touches no figure.
 * Opponents' figures go round a separate loop: GetRandomSkin notes the template each came from,
 * and PutAwayOpponentSkin keeps it for that template.
 */
#include "progression/SkinManager.h"

#include <algorithm>

#include "arena/Model.h"
#include "arena/PlayerStateController.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "flow/StateManager.h"
#include "storage/KeyValueStore.h"

namespace {
// Resting scale of the viewer. The copy inside is scaled by 1.5 * 1.1 = 1.65 too, so it ends at
// 1.1 * 1.65 = 1.815 in the space of the viewer's parent.
constexpr float kViewerScale = 1.1f;
constexpr engine::Color kPureBlue{0, 0, 1, 1};

// Shrinks the old figure away, puts in the copy, then lets the viewer spring back. The viewer may
// be destroyed during a wait, so it is held weakly and fetched again before further use. Both
// branches wait 0.3 s, so the new figure comes in at the same moment with or without an old one.
engine::Sequence ChangeAnimation(engine::WeakRef<engine::GameObject> viewer, std::function<Model*()> makeCopy) {
    using namespace engine;
    GameObject* v = viewer.Get();
    if (!v) co_return;
    if (v->transform().childCount() > 0) {
        tween::Scale(v->transform(), Vec3{0, 0, 0}, 0.3f).SetEase(Ease::InCubic);
        co_await wait::seconds(0.3);
        v = viewer.Get();
        if (!v) co_return;
        if (v->transform().childCount() > 0) v->scene().Destroy(v->transform().GetChild(0).gameObject());
    } else {
        co_await wait::seconds(0.3);
        v = viewer.Get();
        if (!v) co_return;
    }
    if (Model* copy = makeCopy()) {
        copy->transform().SetParent(&v->transform(), false);
        copy->transform().SetLocalPosition({0, 0, 0});
        copy->transform().SetLocalScale(Vec3{1, 1, 1} * (1.5f * kViewerScale));
    }
    Transform& t = v->transform();
    // Two tweens share one scale: this one writes y and keeps x and z, the next writes x and z
    // together and keeps y, so neither undoes the other.
    Tweens::Float(v, [&t] { return t.localScale().y; }, [&t](float y) { t.SetLocalScale({t.localScale().x, y, t.localScale().z}); },
                  kViewerScale, 1.3f)
        .SetEase(Ease::OutElastic);
    Tweens::Float(v, [&t] { return t.localScale().x; }, [&t](float x) { t.SetLocalScale({x, t.localScale().y, x}); },
                  kViewerScale, 0.7f * kViewerScale)
        .SetEase(Ease::OutQuint);
    co_await wait::seconds(0.4);
}
}  // namespace

void SkinManager::Start() {
    // A trial lasts one match: passing Back puts the selected skin on again.
    Own(StateManager::Back.OnStart().Subscribe([this] { ResetSkin(); }));
    Model* figure = GetSelectedSkin();
    if (!figure) return;
    User::Skin* selected = User::SkinCatalogue::Instance().GetSelectedSkin(User::SkinCatalogue::CharacterPart);
    currentSkin = selected;
    ChangeSkin(*figure, GetSelectedColor(figure->GetColor()));
}

KeyValueStore& SkinManager::kvs() {
    if (!kvs_) kvs_ = &KeyValueStore::Get(SettingStore);
    return *kvs_;
}

Model* SkinManager::MakeFigure(const User::Skin& skin) {
    if (!makeFigure || !skin.Obj || !skin.Obj->HasTemplate()) return nullptr;
    Model& model = makeFigure(scene(), nullptr, skin.Obj->SkinTemplate);
    model.canChangeColor = skin.Obj->CanChangeColor;
    // StartChangeAnimation finds the look for the viewer's copy by comparing its model with this
    // one. One figure is remembered at a time, so ChangeSkin belongs right after the build.
    lastBuilt_ = model;
    lastLook_ = skin.Obj->SkinTemplate;
    return &model;
}

// A selected skin that yields no figure also falls through to the group's first skin; null means
// that failed too.
Model* SkinManager::GetSelectedSkin() {
    User::SkinCatalogue& catalogue = User::SkinCatalogue::Instance();
    const User::Skin* skin = catalogue.GetSelectedSkin(User::SkinCatalogue::CharacterPart);
    if (Model* model = skin ? MakeFigure(*skin) : nullptr) return model;
    if (User::SkinGroup* group = catalogue.GetSkinGroup(User::SkinCatalogue::CharacterPart))
        if (!group->Skins.empty()) return MakeFigure(group->Skins.front());
    return nullptr;
}

engine::Color SkinManager::GetSelectedColor(engine::Color defColor) {
    if (!kvs().HasKey(SelectedColorKey)) return defColor;
    return kvs().Get<engine::Color>(SelectedColorKey);
}

engine::Color SkinManager::GetColorByIndex(int idx) const {
    if (Colors.empty()) return {1, 1, 1, 1};
    const int n = static_cast<int>(Colors.size());
    // Wraps in both directions: with 5 colours, 7 gives 2, and -1 gives -1 % 5 = -1, then -1 + 5 =
    // 4, the last colour.
    return Colors[static_cast<std::size_t>(((idx % n) + n) % n)];
}

engine::Color SkinManager::RandomColor() const {
    if (Colors.empty()) return {1, 1, 1, 1};
    return Colors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Colors.size())))];
}

void SkinManager::ChangeSkin(Model& model) { ChangeSkin(model, RandomColor()); }

void SkinManager::ChangeSkin(Model& model, engine::Color color) {
    // Cleared on each change, so TrySkin has to set it after this call.
    currentTrySkin = nullptr;
    model.SetColor(color);
    if (PlayerStateController* state = PlayerState.Get()) state->ChangeSkin(model);
    changeAnimation.Stop();
    // The viewer's tweens can outlast the sequence that started them, and an old height tween
    // would write the scale against the new shrink.
    if (engine::GameObject* viewer = TitleSkinViewer.Get()) engine::Tweens::KillOf(*viewer);
    StartChangeAnimation(model);
}

void SkinManager::StartChangeAnimation(Model& model) {
    if (!TitleSkinViewer.Get()) return;
    // The viewer shows a copy of the figure, built again from the look it was made from.
    const User::SkinLook look = lastBuilt_.Get() == &model                  ? lastLook_
                                : currentSkin && currentSkin->Obj ? currentSkin->Obj->SkinTemplate
                                                                  : User::SkinLook{};
    const bool canChange = model.canChangeColor;
    const engine::Color color = model.GetColor();
    // Called 0.3 s later, when the model may be gone or another look remembered, so look, flag and
    // colour are copied now.
    auto makeCopy = [this, look, canChange, color]() -> Model* {
        if (!makeFigure || look.shape.empty()) return nullptr;
        Model& copy = makeFigure(scene(), nullptr, look);
        copy.canChangeColor = canChange;
        copy.SetColor(color);
        return &copy;
    };
    changeAnimation = engine::Sequences::Start(*this, ChangeAnimation(TitleSkinViewer, makeCopy));
}

void SkinManager::TrySkin(User::Skin& skin) {
    Model* figure = MakeFigure(skin);
    if (!figure) return;
    ChangeSkin(*figure, figure->canChangeColor ? RandomColor() : kPureBlue);
    // Set after ChangeSkin, which clears the trial mark. Nothing is stored, so ResetSkin can go
    // back to the catalogue's selection.
    currentTrySkin = currentSkin = &skin;
}

void SkinManager::ResetSkin() {
    if (!currentTrySkin) return;
    Model* figure = GetSelectedSkin();
    currentTrySkin = nullptr;
    currentSkin = User::SkinCatalogue::Instance().GetSelectedSkin(User::SkinCatalogue::CharacterPart);
    if (figure) ChangeSkin(*figure, GetSelectedColor(figure->GetColor()));
}

void SkinManager::SelectSkin(User::Skin& skin) { SelectSkin(skin, RandomColor()); }

void SkinManager::SelectSkin(User::Skin& skin, engine::Color color) {
    User::SkinCatalogue::Instance().SelectSkin(&skin);
    kvs().Set(SelectedColorKey, color);
    kvs().Save();
    currentSkin = &skin;
}

Model* SkinManager::GetRandomSkin(int rank) {
    std::vector<const SkinTemplate*> allowed;
    // Rank 4 admits templates of level 4 + 1 = 5 and below. If the rank admits none, the second
    // loop takes every template with a maker, whatever its level.
    for (const auto& t : SkinTemplates)
        if (t.make && t.rankLevel <= rank + 1) allowed.push_back(&t);
    if (allowed.empty())
        for (const auto& t : SkinTemplates)
            if (t.make) allowed.push_back(&t);
    if (allowed.empty()) return nullptr;
    const SkinTemplate& chosen = *allowed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allowed.size())))];
    const auto templateIndex = static_cast<std::size_t>(&chosen - SkinTemplates.data());
    // Runs before the lookup by index, since spares of an earlier list are filed under indexes
    // that now mean other templates.
    ForgetFiguresOfReplacedTemplates();
    Model* model = TakePutAwayFigure(templateIndex);
    if (!model) model = chosen.make(scene(), nullptr).GetComponentInChildren<Model>(true);
    if (!model) return nullptr;
    std::erase_if(dealt_, [](const DealtFigure& d) { return !d.figure; });
    dealt_.push_back({*model, templateIndex});
    model->SetColor(RandomColor());
    return model;
}

void SkinManager::ForgetFiguresOfReplacedTemplates() {
    // The list is recognised by its buffer address and length, not by its contents.
    if (putAwayFor_ == SkinTemplates.data() && putAwayForCount_ == SkinTemplates.size()) return;
    for (auto& spares : putAway_)
        for (const auto& ref : spares)
            if (Model* model = ref.Get()) scene().Destroy(model->gameObject());
    putAway_.clear();
    dealt_.clear();  // left with their contestants
    putAwayFor_ = SkinTemplates.data();
    putAwayForCount_ = SkinTemplates.size();
}

Model* SkinManager::TakePutAwayFigure(std::size_t templateIndex) {
    if (templateIndex >= putAway_.size()) return nullptr;
    auto& spares = putAway_[templateIndex];
    while (!spares.empty()) {
        Model* model = spares.back().Get();
        spares.pop_back();
        if (!model) continue;
        // As a new figure stands: at the root, unturned, at scale 1.
        engine::Transform& t = model->transform();
        t.SetParent(nullptr, false);
        t.SetLocalPosition(engine::vec3::zero);
        t.SetLocalRotation(engine::IdentityQuat());
        t.SetLocalScale(engine::Vec3(1));
        model->gameObject().SetActive(true);
        return model;
    }
    return nullptr;
}

void SkinManager::PutAwayOpponentSkin(Model& figure) {
    ForgetFiguresOfReplacedTemplates();
    const auto dealt = std::find_if(dealt_.begin(), dealt_.end(), [&figure](const DealtFigure& d) { return d.figure.Get() == &figure; });
    // Leaves alone a figure that was not dealt, was dealt from a replaced list or is already put
    // away, so none is kept twice.
    if (dealt == dealt_.end()) return;
    const std::size_t templateIndex = dealt->templateIndex;
    dealt_.erase(dealt);
    figure.PutAway();
    figure.gameObject().SetActive(false);
    figure.transform().SetParent(&transform(), false);
    // The index fits the new size, because the call at the top dropped entries dealt from another
    // list.
    if (putAway_.size() <= templateIndex) putAway_.resize(SkinTemplates.size());
    putAway_[templateIndex].emplace_back(figure);
}
