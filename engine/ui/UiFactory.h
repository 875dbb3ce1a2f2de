// Builds common UI objects in one call: a canvas root, a bare element, an image, a text and a
// button with its background image and label. Each returns the new component; the element's
// RectTransform is centred on its parent with the given size. Main thread only.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class Scene;
class Transform;
class Canvas;
class RectTransform;
class Image;
class Text;
class Button;

class UiFactory {
public:
    static Canvas& CreateCanvas(Scene& scene, std::string name = "Canvas");
    static RectTransform& CreateElement(Scene& scene, std::string name, Transform& parent, Vec2 size = {100, 100});
    static Image& CreateImage(Scene& scene, std::string name, Transform& parent, Vec2 size, Color color = {1, 1, 1, 1});
    static Text& CreateText(Scene& scene, std::string name, Transform& parent, Vec2 size, std::string text,
                            int fontSize = 40);
    // A sliced "panel" background and a centred, best-fit label child named "Label".
    static Button& CreateButton(Scene& scene, std::string name, Transform& parent, Vec2 size, std::string label);
};

}  // namespace engine
