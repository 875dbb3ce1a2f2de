/*
 * Builds UI objects by layering calls: CreateImage and CreateText take their object from
 * CreateElement and add one component to it, and CreateButton combines an image with a text
 * parented to it. Elements get their RectTransform before the graphic is added. References to the
 * new components are returned, and the scene creates the objects that hold them.
 */
#include "engine/ui/UiFactory.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace engine {

Canvas& UiFactory::CreateCanvas(Scene& scene, std::string name) {
    GameObject& g = scene.CreateGameObject(std::move(name));
    g.AddComponent<RectTransform>();
    return g.AddComponent<Canvas>();
}

RectTransform& UiFactory::CreateElement(Scene& scene, std::string name, Transform& parent, Vec2 size) {
    GameObject& g = scene.CreateGameObject(std::move(name), &parent);
    auto& rt = g.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    return rt;
}

Image& UiFactory::CreateImage(Scene& scene, std::string name, Transform& parent, Vec2 size, Color color) {
    auto& image = CreateElement(scene, std::move(name), parent, size).gameObject().AddComponent<Image>();
    image.color = color;
    return image;
}

Text& UiFactory::CreateText(Scene& scene, std::string name, Transform& parent, Vec2 size, std::string text,
                            int fontSize) {
    auto& t = CreateElement(scene, std::move(name), parent, size).gameObject().AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    return t;
}

// The image, the Button and the target graphic share one object, so the returned button's object
// is also the background; the label is its child.
Button& UiFactory::CreateButton(Scene& scene, std::string name, Transform& parent, Vec2 size, std::string label) {
    Image& background = CreateImage(scene, std::move(name), parent, size);
    background.sprite = SpriteFactory::Get("panel");
    background.type = Image::Type::Sliced;
    auto& button = background.gameObject().AddComponent<Button>();
    button.targetGraphic = background;
    Text& text = CreateText(scene, "Label", background.transform(), size, std::move(label));
    text.rectTransform()->Stretch();
    // Set after Stretch so that this value is the one that remains, replacing the size given to
    // CreateText.
    text.rectTransform()->sizeDelta = {-24, -12};
    // Keeps the label out of pointer routing, so a press on the words lands on the background that
    // carries the Button.
    text.raycastTarget = false;
    text.resizeTextForBestFit = true;
    // Half the height, truncated: a 45-unit button allows at most size 22.
    text.resizeTextMaxSize = static_cast<int>(size.y * 0.5f);
    text.color = {0.12f, 0.14f, 0.2f, 1};
    return button;
}

}  // namespace engine
