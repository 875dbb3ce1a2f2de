// Forward declarations of engine/ui.
#pragma once

namespace engine {
// Lets headers name the UI types in pointers and references without including their definitions;
// code that uses a class's members still needs its header.
class Ui;
class Canvas;
class RectTransform;
class Graphic;
class Image;
class Text;
class Font;
class Button;
class InputField;
class ScrollSnap;
class CanvasGroup;
class FocusGroup;
class RectMask;
class WorldFollower;
class PointerTarget;
class SpriteFactory;
struct Sprite;
struct PointerEvent;
struct TextLayout;
struct TextSettings;
struct DrawContext;
struct UiNode;
enum class TextAnchor;
}  // namespace engine
