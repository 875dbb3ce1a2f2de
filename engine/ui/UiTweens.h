// Tweens of UI values, bound to the component they animate (they end with it): anchored position,
// size, colour and alpha of a graphic, alpha of a CanvasGroup, fill of an Image. Scale, rotation
// and local position use the Transform tweens of engine/tween. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;
class Image;

namespace tween {
Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);
Tween ColorTo(Graphic& graphic, Color to, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fill(Image& image, float amount, float duration);
}  // namespace tween

}  // namespace engine
