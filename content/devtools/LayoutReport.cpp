#include "content/devtools/LayoutReport.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/json/RecordJson.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace content {
namespace {

engine::Json Entry(const engine::Component& widget) {
    const auto* rt = widget.GetComponent<engine::RectTransform>();
    const engine::Rect r = rt ? rt->ScreenRect() : engine::Rect{};
    // The UI counts from the bottom-left corner; the window system from the top-left.
    const float top = static_cast<float>(engine::Screen::height()) - (r.y + r.height);
    return {{"name", widget.gameObject().name},
            {"x", std::lround(r.x)},
            {"y", std::lround(top)},
            {"w", std::lround(r.width)},
            {"h", std::lround(r.height)}};
}

}  // namespace

LayoutReport::LayoutReport(const std::string& path) : out_(path, std::ios::trunc) { SetNeeds(NeedsUpdate); }

void LayoutReport::Update() {
    engine::Ui::LayoutNow();
    std::vector<engine::Button*> buttons;
    scene().FindObjectsOfType(buttons);
    std::vector<engine::InputField*> fields;
    scene().FindObjectsOfType(fields);
    engine::Json report = {{"buttons", engine::Json::array()}, {"fields", engine::Json::array()}, {"keys", engine::Json::array()}};
    for (engine::Button* b : buttons)
        if (b->gameObject().activeInHierarchy() && b->IsInteractable()) report["buttons"].push_back(Entry(*b));
    for (engine::InputField* f : fields)
        if (f->gameObject().activeInHierarchy() && f->interactable) report["fields"].push_back(Entry(*f));
    // The topmost keyboard order: the buttons a press can reach (a popup covers the screen below).
    if (engine::FocusGroup* top = engine::FocusGroup::Topmost())
        for (auto& ref : top->order)
            if (engine::Button* b = ref.Get(); b && b->gameObject().activeInHierarchy()) report["keys"].push_back(b->gameObject().name);
    std::string line = report.dump();
    // A breathing button changes every frame; five lines a second follow it closely enough.
    const double now = engine::Time::unscaledTime();
    if (line == last_ || now - lastWritten_ < 0.2) return;
    last_ = std::move(line);
    lastWritten_ = now;
    out_ << R"({"t":)" << std::lround(now * 1000) << ',' << last_.substr(1) << '\n' << std::flush;
}

}  // namespace content
