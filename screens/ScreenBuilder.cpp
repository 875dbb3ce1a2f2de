/*
 * Builds a tree of game objects from a layout description and returns its root together with the
 * elements by name. Build makes the root itself, then BuildNode goes down the tree depth first,
 * and MakeKind gives each element the components of its kind. On the way, buttons are gathered
 * into the focus scope they sit in; a node marked as a scope opens its own, one priority above the
 * one around it. Only when the whole tree stands does Order sort the gathered buttons and hand
 * them to the focus groups, so focus places need not follow the layout's order.
 */
#include "screens/ScreenBuilder.h"

#include <algorithm>

#include "config/LangText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "screens/EffectButton.h"
#include "screens/UiStyle.h"

namespace screens {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

struct Focusable {
    int place;
    engine::WeakRef<engine::Button> button;
};
// A keyboard order in the making; its FocusGroup is made on `owner` with the first focusable
// button, so layouts without buttons (rows, stars, the HUD) take no keys from the screens.
struct Scope {
    // Must be set before Group is called, which adds the component to it.
    GameObject* owner = nullptr;
    int priority = 0;
    engine::FocusGroup* group = nullptr;
    std::vector<Focusable> items;

    // Made on the first call and reused afterwards. A back button asks for it too, even one
    // without a focus place, so a group can exist with an empty order.
    engine::FocusGroup& Group() {
        if (!group) {
            group = &owner->AddComponent<engine::FocusGroup>();
            group->priority = priority;
        }
        return *group;
    }
};

RectTransform& Element(engine::Scene& scene, const std::string& name, engine::Transform& parent, const NodeDef& def) {
    GameObject& g = scene.CreateGameObject(name, &parent);
    RectTransform& rt = g.AddComponent<RectTransform>();
    // A negative x marks the upper anchor as not given; both anchors then coincide and the element
    // has a fixed size. Only x is tested.
    const Vec2 max = def.anchorMax.x < 0 ? def.anchor : def.anchorMax;
    rt.SetAnchors(def.anchor, max);
    rt.sizeDelta = def.size;
    rt.SetAnchoredPosition(def.position);
    return rt;
}

engine::Image& AddImage(GameObject& g, const std::string& sprite, engine::Color color) {
    engine::Image& image = g.AddComponent<engine::Image>();
    image.color = color;
    if (!sprite.empty()) {
        image.sprite = engine::SpriteFactory::Get(sprite);
        // Sprites with a border are sliced, so their corners keep their shape at different sizes;
        // the others keep their proportions instead of being stretched.
        if (image.sprite && image.sprite->HasBorder()) image.type = engine::Image::Type::Sliced;
        else image.preserveAspect = true;
    }
    return image;
}

// Weighted brightness, green counting most; alpha plays no part. White gives 1 and is light, while
// an orange of {1, 0.5, 0} gives 0.595 and just misses.
bool Light(engine::Color c) { return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f > 0.6f; }

engine::Text& AddText(GameObject& g, const NodeDef& def, const std::string& text, engine::Color color) {
    engine::Text& t = g.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = def.fontSize;
    t.alignment = def.align;
    t.color = color;
    // Text lies over buttons and must not catch the pointer meant for them.
    t.raycastTarget = false;
    // Light text gets a dark rim so that it stays readable on a light ground.
    if (Light(color)) {
        t.outline = true;
        t.outlineColor = {0.05f, 0.1f, 0.25f, 0.55f};
        t.outlineWidth = 3;
    }
    // One line that may shrink to three quarters of its size: 40 goes down to 30 at the least.
    if (def.fit) {
        t.wrap = false;
        t.resizeTextForBestFit = true;
        t.resizeTextMaxSize = def.fontSize;
        t.resizeTextMinSize = def.fontSize * 3 / 4;
    }
    g.AddComponent<LangText>();
    return t;
}

// The inset is added to the parent's size, so negative values make margins: {-48, -8} leaves 24 at
// each side and 4 above and below.
engine::Text& Label(engine::Scene& scene, GameObject& parent, const NodeDef& def, engine::Color color, Vec2 inset) {
    GameObject& g = scene.CreateGameObject("Label", &parent.transform());
    RectTransform& rt = g.AddComponent<RectTransform>();
    rt.Stretch();
    rt.sizeDelta = inset;
    engine::Text& t = AddText(g, def, def.text, color);
    // One line, shrunk to fit: a button has no room for a second line at a size that reads well.
    t.wrap = false;
    // Applied whether or not the node asks for fitting, unlike in AddText.
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = def.fontSize;
    t.resizeTextMinSize = def.fontSize * 3 / 4;
    return t;
}

// A raised, rounded button: body, cap a little above it, icon and label on the cap. Returns the
// icon, if any.
GameObject* MakeButton(engine::Scene& scene, GameObject& g, const NodeDef& def, EffectButton& button) {
    const std::string sprite = def.sprite.empty() ? "pill" : def.sprite;
    engine::Image& body = AddImage(g, sprite, EffectButton::BodyColor(def.color));
    // The keyboard's mark: a bright frame of the button's own shape around it.
    GameObject& frame = scene.CreateGameObject("FocusFrame", &g.transform());
    RectTransform& frameRect = frame.AddComponent<RectTransform>();
    frameRect.Stretch();
    // Stretched and 30 larger, so the frame stands out 15 on each side.
    frameRect.sizeDelta = {30, 30};
    const std::string outline = sprite == "pill" ? "pill_outline" : sprite == "circle" ? "ring" : "panel_outline";
    AddImage(frame, outline, style::gold).raycastTarget = false;
    // Hidden until the button, which receives it as its focus mark, shows it.
    frame.SetActive(false);
    button.focusMark = frame;
    GameObject& capObject = scene.CreateGameObject("Cap", &g.transform());
    RectTransform& capRect = capObject.AddComponent<RectTransform>();
    capRect.Stretch();
    // Ten lower in height and raised by five, the cap meets the body's top edge and leaves 10 of
    // the body showing below, which makes the raised look.
    capRect.sizeDelta = {0, -10};
    capRect.SetAnchoredPosition({0, 5});
    engine::Image& cap = AddImage(capObject, sprite, def.color);
    // The cap, icon and label take no raycasts, which leaves the pointer to the body on the
    // button's own object.
    cap.raycastTarget = false;
    button.Base = body;
    button.Cap = cap;
    button.targetGraphic = cap;

    const bool hasText = !def.text.empty();
    GameObject* iconOut = nullptr;
    if (!def.icon.empty()) {
        // Code that wants the icon finds it by this name, the button's own with "Icon" added, so
        // renaming a button renames its icon too.
        GameObject& iconObject = scene.CreateGameObject(def.name + "Icon", &capObject.transform());
        RectTransform& rt = iconObject.AddComponent<RectTransform>();
        // On a 300 by 100 button the side is 56. Beside a text the icon's centre lies 28 + 22 = 50
        // from the left end, which leaves a gap of 22; alone it stays in the middle.
        const float side = std::min(def.size.x, def.size.y) * 0.56f;
        rt.sizeDelta = {side, side};
        if (hasText) {
            rt.SetAnchors({0, 0.5f}, {0, 0.5f});
            rt.SetAnchoredPosition({side * 0.5f + def.size.y * 0.22f, 0});
        }
        engine::Image& icon = AddImage(iconObject, def.icon, style::paper);
        icon.raycastTarget = false;
        iconOut = &iconObject;
    }
    if (hasText) {
        // Room kept free for the icon, 70 at a height of 100. The label gets narrower by that much
        // and moves right by half of it, so its right margin stays 24 and the left one becomes 94.
        const float iconRoom = def.icon.empty() ? 0 : def.size.y * 0.7f;
        engine::Text& label = Label(scene, capObject, def, style::paper, {-48 - iconRoom, -8});
        label.rectTransform()->SetAnchoredPosition({iconRoom * 0.5f, 0});
    }
    return iconOut;
}

// A tick or a cross at the right end; a narrow toggle (a tab) shows its state by colour alone.
void MakeToggleContents(engine::Scene& scene, GameObject& g, const NodeDef& def, EffectButtonToggle& toggle) {
    // At a height of 100, toggles narrower than 300 get no mark.
    if (def.size.x < 2 * def.size.y + 100) return;
    for (const bool on : {true, false}) {
        GameObject& c = scene.CreateGameObject(on ? "On" : "Off", &g.transform());
        RectTransform& rt = c.AddComponent<RectTransform>();
        const float side = def.size.y * 0.5f;
        rt.SetAnchors({1, 0.5f}, {1, 0.5f});
        rt.sizeDelta = {side, side};
        // Measured from the right end: at a height of 100 the mark is 50 wide with its centre 50
        // in, so 25 stays free beside it. Both marks share this spot.
        rt.SetAnchoredPosition({-side * 0.5f - def.size.y * 0.25f, 4});
        AddImage(c, on ? "check" : "cross", style::paper).raycastTarget = false;
        (on ? toggle.ContentsOfOn : toggle.ContentsOfOff) = c;
    }
}

void MakeField(engine::Scene& scene, GameObject& g, const NodeDef& def) {
    AddImage(g, def.sprite.empty() ? "panel" : def.sprite, def.color);
    engine::InputField& field = g.AddComponent<engine::InputField>();
    field.characterLimit = 12;
    for (const bool placeholder : {true, false}) {
        GameObject& t = scene.CreateGameObject(placeholder ? "Placeholder" : "Text", &g.transform());
        RectTransform& rt = t.AddComponent<RectTransform>();
        rt.Stretch();
        rt.sizeDelta = {-40, -10};
        NodeDef textDef = def;
        // The layout's text goes to the placeholder; the text for typing starts empty.
        engine::Text& text = AddText(t, textDef, placeholder ? def.text : "", style::ink);
        // Undoes what AddText may have set for a light colour, so the field's text has no rim
        // whatever the ink.
        text.outline = false;
        text.wrap = false;
        if (placeholder) {
            text.color.a = 0.4f;
            field.placeholder = text;
        } else {
            field.textComponent = text;
        }
    }
}

void MakeScroll(GameObject& g, const NodeDef& def) {
    AddImage(g, "", {1, 1, 1, 0});
    g.AddComponent<engine::RectMask>();
    engine::ScrollSnap& snap = g.AddComponent<engine::ScrollSnap>();
    // One step is the width of the scroll area, so items are expected to be that wide. The content
    // is set later by BuildNode, as the children do not exist yet.
    snap.itemWidth = def.size.x;
}

// Gives the element what its kind needs (an image, a text, a button, ...) and enters a button into
// the focus order of `scope`.
void MakeKind(engine::Scene& scene, GameObject& g, const NodeDef& def, BuiltScreen& out, Scope& scope) {
    engine::Button* button = nullptr;
    switch (def.kind) {
    case NodeKind::Group:
        break;
    case NodeKind::Image:
        AddImage(g, def.sprite, def.color).fillMethod = def.fill;
        break;
    case NodeKind::Text:
        AddText(g, def, def.text, def.color);
        break;
    case NodeKind::Button: {
        EffectButton& b = g.AddComponent<EffectButton>();
        if (GameObject* icon = MakeButton(scene, g, def, b)) out.named.emplace(icon->name, icon);
        button = &b;
        break;
    }
    case NodeKind::Toggle: {
        EffectButtonToggle& b = g.AddComponent<EffectButtonToggle>();
        if (GameObject* icon = MakeButton(scene, g, def, b)) out.named.emplace(icon->name, icon);
        MakeToggleContents(scene, g, def, b);
        button = &b;
        break;
    }
    case NodeKind::Field:
        MakeField(scene, g, def);
        break;
    case NodeKind::Scroll:
        MakeScroll(g, def);
        break;
    }
    // A negative place keeps a button out of the keyboard order; it can still be the scope's back
    // button. If several in one scope are marked as back, the last one built holds.
    if (button && def.focus >= 0) scope.items.push_back({def.focus, *button});
    if (button && def.back) scope.Group().back = *button;
}

void BuildNode(engine::Scene& scene, engine::Transform& parent, const NodeDef& def, BuiltScreen& out, Scope& scope,
               std::vector<Scope>& scopes) {
    RectTransform& rt = Element(scene, def.name, parent, def);
    GameObject& g = rt.gameObject();
    out.named.emplace(def.name, &g);
    if (def.passThrough) g.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;

    Scope* inner = &scope;
    // Lives on the stack while the children are built, because they hold a reference to it; an
    // element of the list could move when a nested scope is added.
    Scope own;
    if (def.focusScope) {
        g.AddComponent<engine::CanvasGroup>();
        own.owner = &g;
        own.priority = scope.priority + 1;
        inner = &own;
    }

    MakeKind(scene, g, def, out, *inner);

    for (const NodeDef& child : def.children) BuildNode(scene, rt.transform(), child, out, *inner, scopes);
    // The first child becomes what scrolls, so a scroll node should wrap its items in a single
    // child. This has to follow the loop that builds it.
    if (def.kind == NodeKind::Scroll)
        if (auto* snap = g.GetComponent<engine::ScrollSnap>(); snap && !rt.transform().children().empty())
            snap->content = rt.transform().children().front()->gameObject().GetComponent<RectTransform>();
    // Moved only now that no child will add to it; nested scopes therefore stand in the list
    // before the ones around them.
    if (def.focusScope) scopes.push_back(std::move(own));
    // A hidden node is still built in full and can be found by name.
    if (def.hidden) g.SetActive(false);
}

void Order(Scope& scope) {
    if (scope.items.empty()) return;
    // Buttons may have been gathered without a group being made yet, and the loop below uses the
    // pointer directly.
    scope.Group();
    // Stable, so buttons with equal places keep the layout's order: places 2, 1, 1 become the
    // second, the third, then the first.
    std::stable_sort(scope.items.begin(), scope.items.end(),
                     [](const Focusable& a, const Focusable& b) { return a.place < b.place; });
    for (const Focusable& f : scope.items) scope.group->order.push_back(f.button);
}

}  // namespace

BuiltScreen ScreenBuilder::Build(engine::Scene& scene, engine::Transform& parent, const NodeDef& layout) {
    BuiltScreen out;
    NodeDef root = layout;
    root.focusScope = false;
    // Collects the buttons outside nested scopes, at priority 0; scopes directly inside it get 1.
    Scope top;
    std::vector<Scope> scopes;
    // The root always has a group for fades.
    RectTransform& rt = Element(scene, root.name, parent, root);
    GameObject& g = rt.gameObject();
    g.AddComponent<engine::CanvasGroup>().blocksRaycasts = !root.passThrough;
    top.owner = &g;
    out.root = &g;
    out.named.emplace(root.name, &g);
    // A template may be any kind of element at its root (a palette's colour button is a button).
    MakeKind(scene, g, root, out, top);
    for (const NodeDef& child : root.children) BuildNode(scene, rt.transform(), child, out, top, scopes);
    // Has to wait for the whole tree, since a button deep in the last branch may hold the first
    // place.
    Order(top);
    for (Scope& s : scopes) Order(s);
    if (root.hidden) g.SetActive(false);
    return out;
}

}  // namespace screens
