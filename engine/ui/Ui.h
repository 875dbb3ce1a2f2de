// The UI system: routes the pointer to widgets and draws every canvas into the render system's 2D
// list. Main thread only.
//
// Frame order: in Phase::Input (after Input latches) the pointer is routed, so widget events
// (clicks, drags, edits) arrive before FixedUpdate and Update; the canvases are laid out for it
// only when a press begins or the UI holds one. In Phase::UI (after LateUpdate) world followers
// are placed, and when the frame is presented the canvases are laid out and drawn into
// Graphics::Current().ui(). Code that reads rectangles in between calls LayoutNow() first.
//
// Pointer rule: a press that lands on a raycast-target graphic (any Image or Text with
// raycastTarget, not under a CanvasGroup that stops blocking) belongs to the UI for its whole life,
// from went-down to went-up; the topmost such graphic is the last drawn. Every other press is the
// game's. Game input code (swipe steering, shooting) ignores the pointer while
// PointerCapturedThisPress() is true; PointerOverUi() tells whether the pointer is over such a
// graphic right now.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/fwd.h"
#include "engine/render/Draw2D.h"

namespace engine {

class Canvas;
class GameObject;
class PointerTarget;
class WorldFollower;
namespace detail {
class GlyphAtlas;
}

class Ui {
public:
    // Hooks routing into Phase::Input (order 50, after Input's latch) and drawing into Phase::UI,
    // and starts from a clean state.
    static void AttachTo(App& app);
    // Forgets the pointer state, the focus and the textures made for the current store.
    static void Reset();

    // One routing pass and one drawing pass; the hooks call them.
    static void RoutePointer();
    static void DrawCanvases();
    // Lays every canvas out now (to read rectangles right after building a screen).
    static void LayoutNow();

    static bool PointerOverUi();
    // The current press (or the last one, once released) began on the UI.
    static bool PointerCapturedThisPress();
    // The topmost object whose raycast-target graphic contains the window point, or nullptr.
    static GameObject* Raycast(Vec2 screenPoint);

    // Keyboard focus: the field being edited. Selecting another target deselects the current one.
    static void Select(PointerTarget* target);
    static PointerTarget* selected();

    // The texture store of the current render system, or nullptr without one.
    static TextureStore* textures();
    // The glyph atlas of the current store, or nullptr without one.
    static detail::GlyphAtlas* glyphs();

    // Canvases and world followers register themselves while enabled.
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
    static void Register(WorldFollower& follower);
    static void Unregister(WorldFollower& follower);
};

}  // namespace engine
