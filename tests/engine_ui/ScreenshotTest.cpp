// The UI drawn by the GL backend under Xvfb with Mesa's software renderer: a small panel saved as
// ui_screenshot.png beside the test binary and checked for glyph strokes in every text.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenshotPanel.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/ui/Ui.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

TEST(UiScreenshot, PanelWithButtonGaugeAndTextsInFourScripts) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    auto gl = testing_support::MakeHiddenGlWindow(540, 960);
    ASSERT_TRUE(gl.renderer) << gl.error;
    GlRenderer* renderer = gl.renderer.get();

    testing_support::HeadlessApp app;
    Input::AttachTo(app.app());
    Graphics graphics(std::move(gl.renderer));
    graphics.AttachTo(app.app());
    Ui::AttachTo(app.app());
    const ScreenshotPanel panel = BuildScreenshotPanel(app.scene());
    app.Frames(2);

    auto image = renderer->CaptureFrame();
    ASSERT_TRUE(image);
    const auto png = testing_support::NextToTheBinary("ui_screenshot.png");
    const auto written = WritePng(png, *image);
    EXPECT_TRUE(written.ok) << written.error;

    for (const auto& label : panel.labels) {
        // Strokes in the text's colour on its background: neither a blank box nor a filled one.
        const float area = label.screen.width * label.screen.height;
        const int ink = testing_support::CountInRect(*image, label.screen, label.ink, 0.12f);
        const int ground = testing_support::CountInRect(*image, label.screen, label.background, 0.06f);
        EXPECT_GT(ink, area * 0.01f) << label.text;
        EXPECT_GT(ground, area * 0.3f) << label.text;
    }
    EXPECT_LT(testing_support::ColorDifference(image->AtScreen(static_cast<int>(panel.gaugeFilled.x), static_cast<int>(panel.gaugeFilled.y)),
                         panel.fill), 0.03f);
    EXPECT_LT(testing_support::ColorDifference(image->AtScreen(static_cast<int>(panel.gaugeEmpty.x), static_cast<int>(panel.gaugeEmpty.y)),
                         panel.track), 0.03f);
    EXPECT_LT(testing_support::ColorDifference(image->AtScreen(static_cast<int>(panel.button.x), static_cast<int>(panel.button.y)),
                         panel.buttonColor), 0.03f);
}
