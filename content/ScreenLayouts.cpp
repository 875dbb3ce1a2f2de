#include "content/ScreenLayouts.h"

#include "screens/UiStyle.h"

namespace content::layouts {
namespace {

using screens::NodeDef;
using screens::NodeKind;
using engine::TextAnchor;
namespace style = screens::style;

constexpr engine::Vec2 kFull{0, 0};
constexpr engine::Vec2 kFullMax{1, 1};

NodeDef Stretch(std::string name, NodeKind kind = NodeKind::Group) {
    NodeDef d;
    d.name = std::move(name);
    d.kind = kind;
    d.anchor = kFull;
    d.anchorMax = kFullMax;
    d.size = {0, 0};
    return d;
}

NodeDef Text(std::string name, std::string text, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, int fontSize,
             engine::Color color = style::paper, TextAnchor align = TextAnchor::MiddleCenter) {
    NodeDef d;
    d.name = std::move(name);
    d.kind = NodeKind::Text;
    d.anchor = anchor;
    d.position = position;
    d.size = size;
    d.text = std::move(text);
    d.fontSize = fontSize;
    d.color = color;
    d.align = align;
    return d;
}

NodeDef Panel(std::string name, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
              std::string sprite = "panel") {
    NodeDef d;
    d.name = std::move(name);
    d.kind = NodeKind::Image;
    d.anchor = anchor;
    d.position = position;
    d.size = size;
    d.color = color;
    d.sprite = std::move(sprite);
    return d;
}

NodeDef Icon(std::string name, std::string sprite, engine::Vec2 anchor, engine::Vec2 position, float side,
             engine::Color color = style::paper) {
    return Panel(std::move(name), anchor, position, {side, side}, color, std::move(sprite));
}

NodeDef Button(std::string name, std::string text, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
               engine::Color color, int focus, std::string icon = "", int fontSize = 52) {
    NodeDef d;
    d.name = std::move(name);
    d.kind = NodeKind::Button;
    d.anchor = anchor;
    d.position = position;
    d.size = size;
    d.color = color;
    d.text = std::move(text);
    d.icon = std::move(icon);
    d.focus = focus;
    d.fontSize = fontSize;
    return d;
}

NodeDef Fit(NodeDef d) {
    d.fit = true;
    return d;
}
NodeDef Hidden(NodeDef d) {
    d.hidden = true;
    return d;
}
NodeDef Back(NodeDef d) {
    d.back = true;
    return d;
}
NodeDef With(NodeDef d, std::vector<NodeDef> children) {
    for (NodeDef& c : children) d.children.push_back(std::move(c));
    return d;
}

// A dim backdrop over the whole screen that holds a popup: it takes the presses and the keys.
NodeDef Popup(std::string name, std::vector<NodeDef> children) {
    NodeDef d = Stretch(std::move(name), NodeKind::Image);
    d.color = style::shade;
    d.focusScope = true;
    d.hidden = true;
    return With(std::move(d), std::move(children));
}

}  // namespace

NodeDef InGame() {
    NodeDef root = Stretch("InGameUI");
    root.passThrough = true;
    const engine::Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1};
    NodeDef kills = With(Panel("KillsPanel", topLeft, {250, -90}, {420, 104}, style::panelDark, "pill"),
                         {Icon("KillsIcon", "star", {0, 0.5f}, {62, 0}, 64, style::gold),
                          Text("killCountText", "击杀:{0}", {0.5f, 0.5f}, {34, 0}, {300, 90}, 46)});
    NodeDef left = With(Panel("PlayersPanel", topRight, {-250, -90}, {420, 104}, style::panelDark, "pill"),
                        {Icon("PlayersIcon", "heart", {0, 0.5f}, {62, 0}, 60, style::danger),
                         Text("currentPlayersText", "剩余:{0}", {0.5f, 0.5f}, {34, 0}, {300, 90}, 46)});
    NodeDef banner = With(Panel("killBanner", top, {-1200, -250}, {860, 120}, style::panelDark, "pill"),
                          {Text("killerNameText", "", {0, 0.5f}, {200, 0}, {340, 100}, 40, style::gold),
                           Icon("KillIcon", "cross", {0.5f, 0.5f}, {0, 0}, 70, style::danger),
                           Text("victimNameText", "", {1, 0.5f}, {-200, 0}, {340, 100}, 40)});
    NodeDef streak = Hidden(NodeDef{.name = "killSeqContainer", .anchor = {0.5f, 0.68f}, .size = {700, 220}});
    streak = With(std::move(streak), {Text("killSeqCountText", "", {0.5f, 0.5f}, {0, 0}, {700, 220}, 150, style::gold)});
    NodeDef pop = Text("scaleUpText", "+1", {0.5f, 0.56f}, {0, 0}, {300, 140}, 96, style::gold);
    NodeDef names = Stretch("nameContainer");
    NodeDef steer = NodeDef{.name = "SteerRig", .anchor = {0.5f, 0.16f}, .size = {300, 300}};
    steer = With(std::move(steer), {Panel("SteerPad", {0.5f, 0.5f}, {0, 0}, {240, 240}, {1, 1, 1, 0.28f}, "ring"),
                                    Panel("SteerArrow", {0.5f, 0.5f}, {0, 0}, {130, 130}, {1, 0.55f, 0.12f, 1}, "arrow")});
    return With(std::move(root), {std::move(names), std::move(steer), std::move(kills), std::move(left),
                                  std::move(banner), std::move(streak), std::move(pop)});
}

NodeDef NameLabel() {
    NodeDef root{.name = "NameLabel", .size = {300, 56}};
    return With(std::move(root), {Fit(Text("Name", "", {0.5f, 0.5f}, {0, 0}, {300, 56}, 34))});
}

NodeDef Pointer() {
    NodeDef root{.name = "Pointer", .size = {200, 150}};
    NodeDef name = Fit(Text("Name", "", {0.5f, 0.5f}, {0, -42}, {200, 44}, 30));
    return With(std::move(root), {Icon("Arrow", "triangle", {0.5f, 0.5f}, {0, 22}, 70), std::move(name)});
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef Matching() {
    NodeDef root = Stretch("MatchingUI", NodeKind::Image);
    root.color = {0.06f, 0.12f, 0.3f, 0.55f};
    NodeDef title = Text("MatchingTitle", "匹配中", {0.5f, 0.86f}, {0, 0}, {900, 130}, 84, style::paper);
    NodeDef list = NodeDef{.name = "joinedPlayerNameBase", .anchor = {0.5f, 0.46f}, .size = {880, 1100}};
    return With(std::move(root), {std::move(title), std::move(list)});
}

NodeDef MatchingRow() {
    // Rows stack downwards from the top of the list, 110 apart, by their place in it.
    NodeDef row = Panel("MatchingRow", {0.5f, 1}, {0, -55}, {860, 96}, style::panelDark, "pill");
    return With(std::move(row), {NodeDef{.name = "Model", .anchor = {1, 0.5f}, .size = {10, 10}},
                                 Icon("RankIcon", "badge", {0, 0.5f}, {70, 0}, 72),
                                 Fit(Text("Name", "{0} 加入游戏", {0.5f, 0.5f}, {50, 0}, {640, 80}, 44, style::paper,
                                          TextAnchor::MiddleLeft))});
}

NodeDef CountDown() {
    NodeDef root = Stretch("CountDownUI");
    root.passThrough = true;
    NodeDef ready = Text("ReadyText", "准备", {0.5f, 0.62f}, {0, 0}, {900, 240}, 170, style::gold);
    NodeDef go = Text("GoText", "开始!", {0.5f, 0.62f}, {0, 0}, {900, 240}, 190, style::primary);
    NodeDef hint = With(Panel("TutorialViewer", {0.5f, 0.3f}, {0, 0}, {880, 150}, style::panelDark, "pill"),
                        {Icon("HintIcon", "play", {0, 0.5f}, {80, 0}, 70, style::gold),
                         Fit(Text("HintText", "拖动控制方向，松开发射雪球", {0.5f, 0.5f}, {40, 0}, {700, 120}, 44))});
    return With(std::move(root), {std::move(ready), std::move(go), std::move(hint)});
}

}  // namespace content::layouts
