/*
 * Keeps the live canvases and world followers, lays the root canvases out into one flat node list,
 * and uses that list both to draw and to find what lies under a point. Drawing walks the list
 * forwards and hit testing walks it backwards, so what is drawn last is hit first. Pointer input
 * becomes a press that remembers its targets from the frame it begins to the frame it ends. The
 * list is collected again before each use, since objects may have moved or gone in between. Glyph
 * and sprite textures belong to one texture store and are dropped when that store changes.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <memory>

#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/WorldFollower.h"
#include "engine/ui/detail/GlyphAtlas.h"

namespace engine {

namespace {
// Targets are weak because a press spans frames, and an object may be destroyed while it is held.
struct Press {
    bool captured = false;
    bool dragging = false;
    bool clickable = false;  // no drag has taken the press over
    bool inside = false;     // the pointer is over the pressed target
    WeakRef<PointerTarget> pressTarget;
    WeakRef<PointerTarget> dragTarget;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
};

struct State {
    std::vector<WeakRef<Canvas>> canvases;
    std::vector<WeakRef<WorldFollower>> followers;
    std::vector<UiNode> nodes;
    // Scratch kept across frames, so a steady frame allocates nothing.
    std::vector<Canvas*> roots;
    // HitTest and DrawCanvases share this scratch, so a Graphic must not raycast from within Draw:
    // that would refill the list being walked.
    std::vector<Graphic*> graphics;
    std::vector<PointerTarget*> targets;
    Press press;
    WeakRef<PointerTarget> selected;
    TextureStore* store = nullptr;
    std::unique_ptr<detail::GlyphAtlas> atlas;
};

// Built on the first call, so a canvas can register before AttachTo has run.
State& S() {
    static State state;
    return state;
}

template <class T>
void Add(std::vector<WeakRef<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), WeakRef<T>(item)) == list.end()) list.push_back(WeakRef<T>(item));
}
template <class T>
void Remove(std::vector<WeakRef<T>>& list, T& item) {
    // Sweeps out expired references as well; CollectAll merely skips them.
    std::erase_if(list, [&](const WeakRef<T>& r) { return !r || r == WeakRef<T>(item); });
}

// The search starts at the parent, so a canvas cannot find itself.
bool Nested(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return parent && parent->gameObject().GetComponentInParent<Canvas>() != nullptr;
}

// Lays out every root canvas, lowest sorting order first, into S().nodes.
void CollectAll() {
    State& s = S();
    s.nodes.clear();
    std::vector<Canvas*>& roots = s.roots;
    roots.clear();
    for (auto& ref : s.canvases)
        if (Canvas* c = ref.Get(); c && !c->destroying() && c->isActiveAndEnabled() && !Nested(*c)) roots.push_back(c);
    // Stable by sorting order, in place: a handful of canvases, and no scratch buffer each frame.
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j) std::swap(roots[j], roots[j - 1]);
    // Later canvases lie on top. The strict comparison above leaves equal orders as registered: A,
    // B, C with orders 5, 0, 5 become B, A, C.
    for (Canvas* c : roots) c->Collect(s.nodes);
}

// Undoes the translation, then inverts the 2x2 part of the matrix. With scale 2 and translation
// (100, 50), the point (120, 60) gives q = (20, 10), det = 4 and the local point (10, 5). An
// element scaled to zero on an axis has no inverse and reports ok = false.
Vec2 ToLocal(const Mat4& world, Vec2 p, bool& ok) {
    const float a = world[0][0], b = world[1][0], c = world[0][1], d = world[1][1];
    const float det = a * d - b * c;
    ok = std::abs(det) > 1e-9f;
    if (!ok) return {0, 0};
    const Vec2 q = p - Vec2(world[3][0], world[3][1]);
    return {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
}

GameObject* HitTest(Vec2 p) {
    const auto& nodes = S().nodes;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // The clip is compared with the untransformed point, the rectangle below with the point in
        // the element's own space.
        if (!it->blocksRaycasts || (it->clip && !it->clip->Contains(p))) continue;
        bool ok = false;
        const Vec2 local = ToLocal(it->world, p, ok);
        if (!ok || !it->rect.Contains(local)) continue;
        std::vector<Graphic*>& graphics = S().graphics;
        graphics.clear();
        it->object->GetComponents(graphics);
        for (Graphic* g : graphics)
            if (g->raycastTarget && g->isActiveAndEnabled() && g->HitsLocal(local)) return it->object;
    }
    return nullptr;
}

// The nearest enclosing enabled target that wants this kind of event.
PointerTarget* HandlerFor(GameObject* hit, bool (PointerTarget::*wants)() const) {
    // Asked separately for presses and drags, so one hit can give two targets: a button for the
    // press and an ancestor for the drag. A null hit gives null.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        std::vector<PointerTarget*>& targets = S().targets;
        targets.clear();
        t->gameObject().GetComponents(targets);
        for (PointerTarget* target : targets)
            if (target->isActiveAndEnabled() && (target->*wants)()) return target;
    }
    return nullptr;
}

// A shorter side of 1080 gives 12 pixels and 720 gives 8; below 360 the floor of 4 applies.
float DragThreshold() {
    // About 1% of a phone's width, whatever the density.
    return std::max(4.0f, 12.0f * static_cast<float>(std::min(Screen::width(), Screen::height())) / 1080.0f);
}

void BeginPress(Vec2 p, GameObject* hit) {
    State& s = S();
    Press& press = s.press;
    press = Press{};
    // True for any hit, even one where no target handles the press, so a plain panel still
    // captures it.
    press.captured = hit != nullptr;
    press.pressPosition = press.lastPosition = p;
    PointerTarget* target = HandlerFor(hit, &PointerTarget::HandlesPress);
    // Comes before the early return, so a press on empty space deselects too.
    if (s.selected && s.selected.Get() != target) Ui::Select(nullptr);
    if (!hit) return;
    press.pressTarget = target;
    press.dragTarget = HandlerFor(hit, &PointerTarget::HandlesDrag);
    press.clickable = press.inside = target != nullptr;
    if (target) target->OnPointerDown({p, p, {0, 0}});
}

void MovePress(Vec2 p, GameObject* hit) {
    Press& press = S().press;
    const PointerEvent e{p, press.pressPosition, p - press.lastPosition};
    press.lastPosition = p;
    PointerTarget* pressTarget = press.pressTarget.Get();
    if (PointerTarget* drag = press.dragTarget.Get()) {
        if (!press.dragging && glm::length(p - press.pressPosition) >= DragThreshold()) {
            press.dragging = true;
            // The first delta covers the whole way from the press, so dragged content does not lag
            // by the threshold. With a threshold of 12, a press at x = 100 moved to 108 and then
            // 114 begins the drag with 14, not 6.
            drag->OnBeginDrag({p, press.pressPosition, p - press.pressPosition});
            // The drag takes the press over: the pressed button lets go without a click.
            if (pressTarget && pressTarget != drag) {
                if (press.inside) pressTarget->OnPointerExit(e);
                pressTarget->OnPointerUp(e);
                // Keeps EndPress from sending a second OnPointerUp.
                press.pressTarget.Reset();
                pressTarget = nullptr;
            }
            // Also covers a target that handles both press and drag: it keeps the press and gets
            // its OnPointerUp, but no click.
            press.clickable = false;
        } else if (press.dragging && e.delta != Vec2(0, 0)) {
            drag->OnDrag(e);
        }
    }
    if (pressTarget) {
        // Compares handlers rather than hit objects, so moving onto a child of the pressed target
        // still counts as inside.
        const bool inside = HandlerFor(hit, &PointerTarget::HandlesPress) == pressTarget;
        if (inside != press.inside) {
            press.inside = inside;
            if (inside)
                pressTarget->OnPointerEnter(e);
            else
                pressTarget->OnPointerExit(e);
        }
    }
}

void EndPress(Vec2 p, GameObject* hit) {
    Press& press = S().press;
    // RoutePointer runs MovePress first with the same point, so the delta here is zero.
    const PointerEvent e{p, press.pressPosition, p - press.lastPosition};
    if (PointerTarget* drag = press.dragTarget.Get(); drag && press.dragging) drag->OnEndDrag(e);
    if (PointerTarget* target = press.pressTarget.Get()) {
        target->OnPointerUp(e);
        // The handler is looked up again after OnPointerUp, so a target that disabled itself there
        // gets no click.
        if (press.clickable && HandlerFor(hit, &PointerTarget::HandlesPress) == target) target->OnPointerClick(e);
    }
    // The captured flag stays set, so PointerCapturedThisPress keeps its answer after the release
    // until the next press or a Reset.
    press.dragging = false;
    press.pressTarget.Reset();
    press.dragTarget.Reset();
}
}  // namespace

void Ui::AttachTo(App& app) {
    Reset();
    app.AddHook(Phase::Input, [] { RoutePointer(); }, 50);
    app.AddHook(Phase::Input, [] { FocusGroup::RouteKeys(); }, 55);
    app.AddHook(Phase::UI, [] { DrawCanvases(); }, 0);
}

// Canvases and followers stay registered. The selection is dropped without OnDeselect.
void Ui::Reset() {
    State& s = S();
    s.press = Press{};
    s.selected.Reset();
    s.nodes.clear();
    s.atlas.reset();
    s.store = nullptr;
    SpriteFactory::Forget();
}

void Ui::LayoutNow() { CollectAll(); }

void Ui::RoutePointer() {
    State& s = S();
    const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0), up = Input::GetMouseButtonUp(0);
    // Only a new press, or one the UI holds, needs to know what lies under the pointer; a press
    // that belongs to the game and a pointer at rest lay nothing out.
    const bool uiHoldsPress = s.press.pressTarget.Get() || s.press.dragTarget.Get();
    if (!down && !((held || up) && uiHoldsPress)) return;
    CollectAll();
    const Vec2 p = Input::mousePosition();
    GameObject* hit = HitTest(p);
    if (down) {
        BeginPress(p, hit);
    } else if (held) {
        MovePress(p, hit);
    } else {
        // Movement in the release frame still counts: it can start a drag or leave the target, and
        // either prevents the click.
        MovePress(p, hit);
        EndPress(p, hit);
    }
}

void Ui::DrawCanvases() {
    State& s = S();
    // Root canvases are placed before the followers move, and CollectAll runs after, so the nodes
    // hold the followers' new positions.
    if (!s.followers.empty())
        for (auto& ref : s.canvases)
            if (Canvas* c = ref.Get(); c && c->isActiveAndEnabled() && !Nested(*c)) c->Place();
    // Walked by index, with the size read again on each pass, so a follower registered during
    // Follow does not invalidate the loop.
    for (std::size_t i = 0; i < s.followers.size(); ++i)
        if (WorldFollower* f = s.followers[i].Get(); f && f->isActiveAndEnabled()) f->Follow();
    // Without presentation the layout is left to pointer routing, which does its own.
    if (Graphics::PresentsNothing()) return;
    CollectAll();
    if (!Graphics::HasCurrent()) return;
    DrawList2D& list = Graphics::Current().ui();
    detail::GlyphAtlas* atlas = glyphs();
    std::vector<Graphic*>& graphics = s.graphics;
    for (const UiNode& node : s.nodes) {
        graphics.clear();
        node.object->GetComponents(graphics);
        for (Graphic* g : graphics) {
            if (!g->isActiveAndEnabled()) continue;
            g->Draw(DrawContext{list, atlas, node.world, node.rect, node.alpha, node.clip});
        }
    }
}

bool Ui::PointerOverUi() {
    CollectAll();
    return HitTest(Input::mousePosition()) != nullptr;
}
bool Ui::PointerCapturedThisPress() { return S().press.captured; }

GameObject* Ui::Raycast(Vec2 screenPoint) {
    CollectAll();
    return HitTest(screenPoint);
}

void Ui::Select(PointerTarget* target) {
    State& s = S();
    PointerTarget* current = s.selected.Get();
    if (current == target) return;
    // Stored before the callbacks, so selected() already gives the new target inside OnDeselect
    // and OnSelect.
    s.selected = target;
    if (current) current->OnDeselect();
    if (target) target->OnSelect();
}

PointerTarget* Ui::selected() { return S().selected.Get(); }

// A change of store is noticed here, on request, not when the render system changes.
TextureStore* Ui::textures() {
    State& s = S();
    TextureStore* store = Graphics::HasCurrent() ? &Graphics::Current().textures() : nullptr;
    if (store != s.store) {
        // Textures made for another render system mean nothing to this one.
        s.atlas.reset();
        SpriteFactory::Forget();
        s.store = store;
    }
    return store;
}

detail::GlyphAtlas* Ui::glyphs() {
    // Must come before the atlas check, as it drops an atlas made for another store. The returned
    // pointer lasts until the store changes or Reset runs.
    TextureStore* store = textures();
    if (!store) return nullptr;
    State& s = S();
    if (!s.atlas) s.atlas = std::make_unique<detail::GlyphAtlas>(*store);
    return s.atlas.get();
}

void Ui::Register(Canvas& canvas) { Add(S().canvases, canvas); }
void Ui::Unregister(Canvas& canvas) { Remove(S().canvases, canvas); }
void Ui::Register(WorldFollower& follower) { Add(S().followers, follower); }
void Ui::Unregister(WorldFollower& follower) { Remove(S().followers, follower); }

}  // namespace engine
