/*
 * Builds a fixed tournament panel that exercises sprites, slicing, both kinds of gauge, outlined
 * text and several scripts, and returns the places and colours to look for in a picture of it.
 * Elements are created from back to front, since later siblings are drawn over earlier ones. Once
 * everything exists, one layout pass settles the rectangles, and the label boxes and sample points
 * are taken from them in window pixels. The returned positions therefore hold only for the window
 * size and layout at that moment.
 */
#include "ScreenshotPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {
// Several of these colours are both drawn and reported in the returned struct, so changing one
// here keeps the two in step.
constexpr Color kSky{0.42f, 0.68f, 0.93f, 1};
constexpr Color kPaper{0.97f, 0.98f, 1.0f, 1};
constexpr Color kHeader{0.24f, 0.42f, 0.86f, 1};
constexpr Color kInk{0.12f, 0.16f, 0.32f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.2f, 1};
constexpr Color kOrange{1.0f, 0.56f, 0.16f, 1};
constexpr Color kTrack{0.85f, 0.88f, 0.94f, 1};
constexpr Color kGreen{0.24f, 0.78f, 0.46f, 1};

// Decoration only: raycasts are turned off so that a shape never takes a press from what lies
// beneath it. The position is the anchored one relative to the parent. Sliced is meant for panels
// and pills stretched beyond their sprite's shape, whose corners must not distort.
Image& Shape(Scene& scene, Transform& parent, const char* name, const char* sprite, Vec2 size, Vec2 at, Color color,
              bool sliced = false) {
    Image& image = UiFactory::CreateImage(scene, name, parent, size, color);
    image.sprite = SpriteFactory::Get(sprite);
    image.type = sliced ? Image::Type::Sliced : Image::Type::Simple;
    image.raycastTarget = false;
    image.rectTransform()->SetAnchoredPosition(at);
    return image;
}

// The text doubles as the object's name. The size is that of the text box, so the rectangles
// reported later cover the box and not just the glyphs.
Text& Label(Scene& scene, Transform& parent, const char* text, Vec2 size, Vec2 at, int fontSize, Color color,
            TextAnchor alignment) {
    Text& t = UiFactory::CreateText(scene, text, parent, size, text, fontSize);
    t.color = color;
    t.alignment = alignment;
    t.rectTransform()->SetAnchoredPosition(at);
    return t;
}
}  // namespace

ScreenshotPanel BuildScreenshotPanel(Scene& scene) {
    Canvas& canvas = UiFactory::CreateCanvas(scene);
    Transform& root = canvas.transform();
    Image& sky = UiFactory::CreateImage(scene, "Sky", root, {0, 0}, kSky);
    sky.rectTransform()->Stretch();
    Shape(scene, root, "Glow", "glow", {1400, 1400}, {-420, 700}, {1, 1, 1, 0.35f});
    Shape(scene, root, "Glow", "glow", {1000, 1000}, {480, -760}, {1, 1, 1, 0.25f});

    // Created before the panel so that it lies behind. It is 60 units larger each way and shifted
    // down by 20, so it shows 30 at each side, 10 above and 50 below.
    Shape(scene, root, "Shadow", "shadow", {960, 1180}, {0, -20}, {0.05f, 0.1f, 0.25f, 0.35f}, true);
    Image& panel = Shape(scene, root, "Panel", "panel", {900, 1120}, {0, 0}, kPaper, true);
    Transform& p = panel.transform();

    // Sits flush with the panel's top edge: 455 + 210 / 2 = 560, half of the panel's 1120.
    Image& header = Shape(scene, p, "Header", "panel", {900, 210}, {0, 455}, kHeader, true);
    Shape(scene, header.transform(), "Star", "star", {96, 96}, {-350, 0}, kGold);
    Shape(scene, header.transform(), "Star", "star", {96, 96}, {350, 0}, kGold);
    Text& title = Label(scene, header.transform(), "Tournament", {600, 150}, {0, 0}, 84, {1, 1, 1, 1},
                        TextAnchor::MiddleCenter);
    title.SetFont(Font::FromResources("Fonts/NotoSansCJKjp-Regular.otf"));
    title.outline = true;
    title.outlineColor = {0.08f, 0.16f, 0.45f, 0.9f};
    title.outlineWidth = 3;

    Shape(scene, p, "KillIcon", "badge", {110, 110}, {-340, 250}, {0.92f, 0.25f, 0.3f, 1});
    Shape(scene, p, "KillMark", "cross", {64, 64}, {-340, 250}, {1, 1, 1, 1});
    Text& kills = Label(scene, p, "击杀:3", {560, 120}, {10, 250}, 72, kInk, TextAnchor::MiddleLeft);

    Text& rank = Label(scene, p, "ランク", {760, 90}, {0, 120}, 60, kInk, TextAnchor::MiddleLeft);
    Shape(scene, p, "Track", "pill", {760, 60}, {0, 40}, kTrack, true);
    // Same size and place as the track, so the track shows wherever the fill stops. At 0.65 the
    // fill covers 494 of the 760 units.
    Image& bar = Shape(scene, p, "Fill", "pill", {760, 60}, {0, 40}, kOrange, true);
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0.65f;

    Shape(scene, p, "RingTrack", "ring", {230, 230}, {-250, -170}, kTrack);
    Image& ring = Shape(scene, p, "Ring", "ring", {230, 230}, {-250, -170}, kGreen);
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = Image::FillOrigin::Top;
    // Matches the "70%" label written in the middle of the ring; the two are set separately.
    ring.fillAmount = 0.7f;
    Label(scene, p, "70%", {200, 90}, {-250, -170}, 48, kInk, TextAnchor::MiddleCenter);
    Text& rating = Label(scene, p, "Рейтинг", {420, 100}, {150, -130}, 64, kInk, TextAnchor::MiddleLeft);
    Label(scene, p, "1 280", {420, 80}, {150, -215}, 48, {0.4f, 0.46f, 0.6f, 1}, TextAnchor::MiddleLeft);

    Button& button = UiFactory::CreateButton(scene, "Start", p, {560, 150}, "开始");
    button.GetComponent<RectTransform>()->SetAnchoredPosition({0, -420});
    button.targetGraphic->color = kOrange;
    // The caption is reached as the button's first child, so UiFactory has to keep its Text there.
    // The play mark is added afterwards and does not shift it.
    Text& label = *button.transform().GetChild(0).gameObject().GetComponent<Text>();
    label.color = {1, 1, 1, 1};
    label.SetFont(Font::FromResources("Fonts/NotoSansCJKjp-Regular.otf"));
    label.outline = true;
    label.outlineColor = {0.6f, 0.25f, 0, 0.8f};
    Shape(scene, button.transform(), "Play", "play", {70, 70}, {-200, 0}, {1, 1, 1, 1});

    // Has to come after the last element is added or moved, because every ScreenRect below reads
    // the result of this pass.
    Ui::LayoutNow();
    ScreenshotPanel out;
    // Each entry holds the text, its box, the text colour and the colour behind it. The strings
    // repeat those given to Label above and must be changed together with them.
    out.labels = {{"Tournament", title.rectTransform()->ScreenRect(), {1, 1, 1, 1}, kHeader},
                  {"击杀:3", kills.rectTransform()->ScreenRect(), kInk, kPaper},
                  {"ランク", rank.rectTransform()->ScreenRect(), kInk, kPaper},
                  {"Рейтинг", rating.rectTransform()->ScreenRect(), kInk, kPaper}};
    const Rect b = bar.rectTransform()->ScreenRect();
    // The two samples must fall on either side of the fill's edge at 0.65: 0.4 is inside the
    // orange and 0.85 on the bare track. Changing fillAmount beyond that range would make one of
    // them wrong. Half height keeps both away from the top and bottom edges.
    out.gaugeFilled = {b.x + b.width * 0.4f, b.y + b.height * 0.5f};
    out.gaugeEmpty = {b.x + b.width * 0.85f, b.y + b.height * 0.5f};
    out.fill = kOrange;
    out.track = kTrack;
    const Rect br = button.GetComponent<RectTransform>()->ScreenRect();
    // This point is 224 units right of the button's centre, on the opposite side from the play
    // mark, which spans -235 to -165.
    out.button = {br.x + br.width * 0.9f, br.y + br.height * 0.5f};
    out.buttonColor = kOrange;
    return out;
}
