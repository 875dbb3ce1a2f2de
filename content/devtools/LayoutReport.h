// A debug report of what a player can press, for driving the windowed game from outside the
// process with real pointer events: whenever the usable buttons and text fields (or where they
// sit) change, one JSON line lists each by name with its rectangle in window pixels, counted from
// the window's top-left corner as the window system counts. Written only when asked for
// (--layout-report). Main thread only.
#pragma once

#include <fstream>
#include <string>

#include "engine/scene/Component.h"

namespace content {

class LayoutReport : public engine::Component {
public:
    explicit LayoutReport(const std::string& path);
    bool ok() const { return out_.good(); }
    void Update() override;

private:
    std::ofstream out_;
    std::string last_;
    double lastWritten_ = -1;
};

}  // namespace content
