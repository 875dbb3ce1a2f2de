/*
 * Adapts UI properties to the tween engine by handing it a getter, a setter, an end value and a
 * duration. Two-component values go through Vec2Tween, while colours and single floats use the
 * engine's own helpers. The lambdas hold references to the component, so the component is also
 * passed as the target that bounds the tween's life.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

namespace {
// A two-component tween from the value at its start; overshooting easings go past the end.
template <class Get, class Set>
Tween Vec2Tween(const Object& target, Get get, Set set, Vec2 to, float duration) {
    // The start is stored in the x and y of a Vec4. From (0, 0) to (100, 40), t = 0.5 gives (50,
    // 20) and t = 1.1 gives (110, 44).
    return Tweens::CreateFromStart(
        &target, duration, [get](Vec4& from) { from = Vec4(get(), 0, 0); },
        [set, to](float t, const Vec4& from) {
            const Vec2 start(from);
            set(start + (to - start) * t);
        });
}
}  // namespace

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return Vec2Tween(
        rect, [&rect] { return rect.anchoredPosition(); }, [&rect](Vec2 v) { rect.SetAnchoredPosition(v); }, to,
        duration);
}

Tween SizeDelta(RectTransform& rect, Vec2 to, float duration) {
    return Vec2Tween(
        rect, [&rect] { return rect.sizeDelta; }, [&rect](Vec2 v) { rect.sizeDelta = v; }, to, duration);
}

Tween ColorTo(Graphic& graphic, Color to, float duration) {
    return Tweens::ColorTo(
        &graphic, [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; }, to, duration);
}

// Writes alpha alone and leaves red, green and blue to other code; a ColorTo on the same graphic
// writes alpha too, so the two would compete.
Tween Fade(Graphic& graphic, float alpha, float duration) {
    return Tweens::Float(
        &graphic, [&graphic] { return graphic.color.a; }, [&graphic](float a) { graphic.color.a = a; }, alpha,
        duration);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return Tweens::Float(
        &group, [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, alpha, duration);
}

Tween Fill(Image& image, float amount, float duration) {
    return Tweens::Float(
        &image, [&image] { return image.fillAmount; }, [&image](float f) { image.fillAmount = f; }, amount, duration);
}

}  // namespace engine::tween
