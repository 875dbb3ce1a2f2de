// Figure pieces inside the 2D layer: drawn exactly where they were added among the quads, a quad
// batch never running across one, the 2D state coming back after a run of them, and counted.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;

namespace {

// Writes down every 2D call the walk makes: "Q<first>+<count>", "M" for a piece ("M*" when it starts
// a figure) and "R" for the return to quads.
class RecordingRenderer final : public HeadlessRenderer {
public:
    std::string calls;

protected:
    void BeginFrame(const RenderFrame&) override { calls.clear(); }
    void DrawQuads(const DrawList2D&, std::size_t first, std::size_t count) override {
        calls += "Q" + std::to_string(first) + "+" + std::to_string(count) + " ";
    }
    void DrawModel2D(const RenderFrame&, const Model2D& m) override { calls += m.firstOfFigure ? "M* " : "M "; }
    void Resume2D(const RenderFrame&) override { calls += "R "; }
};

class FiguresIn2D : public ::testing::Test {
protected:
    FiguresIn2D() : graphics(std::unique_ptr<Renderer>(recorder = new RecordingRenderer)) {}

    void Piece(bool firstOfFigure) {
        Model2D m;
        m.mesh = box.get();
        m.indexCount = static_cast<std::uint32_t>(box->indices().size());
        m.material = &lit;
        m.firstOfFigure = firstOfFigure;
        graphics.ui().AddModel(m);
    }
    void White(float x) { graphics.ui().AddRect({x, 0, 10, 10}, {1, 1, 1, 1}); }

    RecordingRenderer* recorder = nullptr;
    Graphics graphics;
    Primitives::MeshPtr box = Primitives::Box();
    Material lit{ShaderKind::Lit};
};

TEST_F(FiguresIn2D, PiecesDrawBetweenTheQuadsAroundThemAndSplitTheirBatch) {
    White(0);
    White(10);
    Piece(true);
    Piece(false);
    White(20);  // same texture and no clip: without the figure it would join the first batch
    Piece(true);
    graphics.RenderFrameNow();
    EXPECT_EQ(recorder->calls, "Q0+2 M* M R Q2+1 M* ");
    const FrameStats s = graphics.lastFrame();
    EXPECT_EQ(s.drawCalls, 5);
    EXPECT_EQ(s.models2D, 3);
    EXPECT_EQ(s.figures2D, 2);
    EXPECT_EQ(s.quads2D, 3);
    EXPECT_EQ(s.triangles, 6 + 3 * static_cast<std::int64_t>(box->triangleCount()));
    EXPECT_EQ(s.shaderChanges, 3) << "into the pieces, back to quads, into the pieces";
    EXPECT_TRUE(graphics.ui().empty()) << "the list empties once drawn";
}

TEST_F(FiguresIn2D, AFigureAloneIsDrawnWithoutAnyQuad) {
    Piece(true);
    graphics.RenderFrameNow();
    EXPECT_EQ(recorder->calls, "M* ");
    EXPECT_EQ(graphics.lastFrame().drawCalls, 1);
}

}  // namespace
