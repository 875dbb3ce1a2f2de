// A screen's layout file (resources/Layouts/<Screen>.json): the screen's element tree, the
// templates its component instantiates at run time (rows, labels, cards) and the few positions and
// text lists the screen's wiring reads by name:
//
//     {
//       "root": {"name": "TitleUI", "stretch": true, "children": [
//         {"name": "StartButton", "kind": "button", "anchor": [0.5, 0.24], "size": [680, 190],
//          "color": "primary", "text": "开始游戏", "icon": "play", "fontSize": 72, "focus": 0}]},
//       "templates": {"Row": {...}},
//       "texts": {"levelHeaders": ["连胜挑战", "第{0}关"]},
//       "values": {"modelScale": 65, "killBannerShowPos": [-1200, 0, 0]}
//     }
//
// An element's members (all optional; an absent one keeps NodeDef's default): name, kind (group,
// image, text, button, toggle, field, scroll), stretch (true: spans its parent: anchor [0, 0],
// anchorMax [1, 1], size [0, 0]), anchor and anchorMax (each within 0 .. 1), position, size, sprite,
// color (a palette name from UiStyle.h or [r, g, b, a]), fill (none, horizontal, vertical, radial),
// text (a key of the language tables), rawText (shown as written: symbols, placeholders, the
// developer's panel), fontSize, fit, align (UpperLeft … LowerRight), icon, focus, back, hidden,
// focusScope, passThrough, children. Reading reports every unknown member, wrong type and bad
// value with its path and leaves that member at its default. Main thread for Load; Read anywhere.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screens/ScreenLayout.h"
#include "storage/SettingsCheck.h"

namespace screens {

struct LayoutFile {
    NodeDef root;
    std::map<std::string, NodeDef, std::less<>> templates;
    std::map<std::string, std::vector<std::string>, std::less<>> texts;
    std::map<std::string, std::vector<float>, std::less<>> values;
    // Every text key the file uses (elements' texts and the text lists), in reading order.
    std::vector<std::string> textKeys;

    // The template, text list or value of that name; a missing one is logged as a layout fault
    // and comes back empty (or as `fallback`).
    NodeDef Template(std::string_view name) const;
    std::vector<std::string> Texts(std::string_view name) const;
    float Number(std::string_view name, float fallback) const;
    engine::Vec3 Point(std::string_view name, engine::Vec3 fallback) const;

    static LayoutFile Read(std::string_view text, std::vector<SettingsProblem>& problems);
    // The resource Layouts/<screen>.json, its problems logged; a file that is missing, unreadable
    // or gives nothing (not JSON, not an object) is replaced by the layout built into the game.
    static LayoutFile Load(std::string_view screen);
    static std::string ResourcePath(std::string_view screen) { return "Layouts/" + std::string(screen) + ".json"; }
};

}  // namespace screens
