/*
 * Describes screens, popups and repeated rows as trees of NodeDef values, each call returning a
 * fresh tree; nothing is drawn here. Small builders fill one node, modifiers such as Hidden or Fit
 * set one field on it, and With hangs children under it, so a layout is put together from its
 * pieces up to its root. An anchor is a fraction of the parent from its bottom left, a position is
 * the offset from there to the node's middle, and y grows upwards. Later siblings lie over earlier
 * ones. Focus numbers give the keyboard order, and -1 leaves a button out of it.
 */
#include "content/ScreenLayouts.h"

#include <string>

#include "screens/UiStyle.h"
#include "screens/VolumeRow.h"

namespace content::layouts {
namespace {

using screens::NodeDef;
using screens::NodeKind;
using engine::TextAnchor;
namespace style = screens::style;

// Opposite corners of the parent. A node anchored to both takes its parent's extent plus its own
// size, so Stretch needs size zero to fill the parent exactly; any other size would make it larger
// or smaller by that much.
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

// `name` and `text` are both strings, and `anchor`, `position` and `size` are all Vec2, so
// arguments in the wrong order still compile.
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

// A square Panel. The sprite comes second here but last in Panel, and the colour defaults to
// paper, where Panel has no default.
NodeDef Icon(std::string name, std::string sprite, engine::Vec2 anchor, engine::Vec2 position, float side,
             engine::Color color = style::paper) {
    return Panel(std::move(name), anchor, position, {side, side}, color, std::move(sprite));
}

// `icon` stands before `fontSize`, so a button without an icon but with its own font size has to
// pass an empty string in between. `focus` has no default: every caller decides the button's place
// in the order.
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

// The modifiers take the node by value and return it, so they can be nested around a builder or
// around With, as in Hidden(Back(Button(...))). Passing a named node without std::move copies its
// whole subtree.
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
// A gauge's bar, filled from the left by its amount.
NodeDef FillLeft(NodeDef d) {
    d.fill = engine::Image::FillMethod::Horizontal;
    return d;
}
// Appends to the children `d` already has. The vector is a copy of the braced list at the call,
// since the elements of an initializer list can't be moved out; from the vector on they are moved.
// The order given is kept and decides what lies on top.
NodeDef With(NodeDef d, std::vector<NodeDef> children) {
    for (NodeDef& c : children) d.children.push_back(std::move(c));
    return d;
}

// A dim backdrop over the whole screen that holds a popup: it takes the presses and the keys.
NodeDef Popup(std::string name, std::vector<NodeDef> children) {
    // Starts hidden, so callers needn't wrap it in Hidden. As a focus scope it has an order of its
    // own: its buttons count from 0 again without clashing with those of the screen beneath.
    NodeDef d = Stretch(std::move(name), NodeKind::Image);
    d.color = style::shade;
    d.focusScope = true;
    d.hidden = true;
    return With(std::move(d), std::move(children));
}

}  // namespace

NodeDef InGame() {
    NodeDef root = Stretch("InGameUI");
    // The root spans the whole screen during play, so without this flag it would take the presses
    // meant for steering.
    root.passThrough = true;
    const engine::Vec2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1};
    // Centred 250 from the edge and 420 wide, the panel leaves a margin of 40 (250 - 210), and
    // PlayersPanel mirrors it at -250. The {0} in the text is the place for the count.
    NodeDef kills = With(Panel("KillsPanel", topLeft, {250, -90}, {420, 104}, style::panelDark, "pill"),
                         {Icon("KillsIcon", "star", {0, 0.5f}, {62, 0}, 64, style::gold),
                          Text("killCountText", "击杀:{0}", {0.5f, 0.5f}, {34, 0}, {300, 90}, 46)});
    NodeDef left = With(Panel("PlayersPanel", topRight, {-250, -90}, {420, 104}, style::panelDark, "pill"),
                        {Icon("PlayersIcon", "heart", {0, 0.5f}, {62, 0}, 60, style::danger),
                         Text("currentPlayersText", "剩余:{0}", {0.5f, 0.5f}, {34, 0}, {300, 90}, 46)});
    // The banner rests at its slot's origin, below the counters; it slides in from the left and
    // leaves upwards (the HUD's show and hide positions are relative to the slot).
    NodeDef banner = With(Panel("killBanner", {0.5f, 0.5f}, {-1200, 0}, {860, 120}, style::panelDark, "pill"),
                          {Text("killerNameText", "", {0, 0.5f}, {200, 0}, {340, 100}, 40, style::gold),
                           Icon("KillIcon", "cross", {0.5f, 0.5f}, {0, 0}, 70, style::danger),
                           Text("victimNameText", "", {1, 0.5f}, {-200, 0}, {340, 100}, 40)});
    // The slot holds the place, 240 below the top edge, and the banner moves inside it. At x -1200
    // with a half width of 430 the banner's right edge is at -770, beyond the slot's left edge at
    // -430, so it starts well to the side.
    banner = With(NodeDef{.name = "killBannerSlot", .anchor = top, .position = {0, -240}, .size = {860, 120}}, {std::move(banner)});
    NodeDef streak = Hidden(NodeDef{.name = "killSeqContainer", .anchor = {0.5f, 0.68f}, .size = {1040, 260}});
    streak = With(std::move(streak), {Fit(Text("killSeqCountText", "", {0.5f, 0.5f}, {0, 0}, {1040, 260}, 130, style::gold))});
    NodeDef pop = Text("scaleUpText", "+1", {0.5f, 0.56f}, {0, 0}, {300, 140}, 96, style::gold);
    NodeDef names = Stretch("nameContainer");
    // Pad and arrow are siblings, so the arrow can turn without turning the pad. The arrow comes
    // second to lie on the ring, which at alpha 0.35 lets the field show through.
    NodeDef steer = NodeDef{.name = "SteerRig", .anchor = {0.5f, 0.16f}, .size = {300, 300}};
    steer = With(std::move(steer), {Panel("SteerPad", {0.5f, 0.5f}, {0, 0}, {240, 240}, {0.09f, 0.15f, 0.33f, 0.35f}, "ring"),
                                    Panel("SteerArrow", {0.5f, 0.5f}, {0, 0}, {130, 130}, {1, 0.55f, 0.12f, 1}, "arrow")});
    // The name labels go in first, so the counters, the banner and the streak lie over them where
    // they meet.
    return With(std::move(root), {std::move(names), std::move(steer), std::move(kills), std::move(left),
                                  std::move(banner), std::move(streak), std::move(pop)});
}

NodeDef NameLabel() {
    NodeDef root{.name = "NameLabel", .size = {300, 56}};
    return With(std::move(root), {Fit(Text("Name", "", {0.5f, 0.5f}, {0, 0}, {300, 56}, 34))});
}

// Name and arrow are siblings, so turning the arrow leaves the name level. Unturned, the arrow
// covers y -13 to 57 and the name -64 to -20, which keeps them 7 apart inside the root's height of
// 150.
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
    // MatchingRow's rows are 110 apart, the first centred 55 below the top, so 1100 holds ten of
    // them: the tenth is centred at -1045 and ends at -1093.
    NodeDef list = NodeDef{.name = "joinedPlayerNameBase", .anchor = {0.5f, 0.46f}, .size = {880, 1100}};
    return With(std::move(root), {std::move(title), std::move(list)});
}

NodeDef MatchingRow() {
    // Rows stack downwards from the top of the list, 110 apart, by their place in it.
    NodeDef row = Panel("MatchingRow", {0.5f, 1}, {0, -55}, {860, 96}, style::panelDark, "pill");
    // The contestant's figure stands at the right end, clear of the name.
    return With(std::move(row), {NodeDef{.name = "Model", .anchor = {1, 0.5f}, .position = {-80, 0}, .size = {10, 10}},
                                 Icon("RankIcon", "badge", {0, 0.5f}, {70, 0}, 72),
                                 Fit(Text("Name", "{0} 加入游戏", {0.5f, 0.5f}, {10, 0}, {560, 80}, 44, style::paper,
                                          TextAnchor::MiddleLeft))});
}

NodeDef CountDown() {
    NodeDef root = Stretch("CountDownUI");
    root.passThrough = true;
    NodeDef ready = Fit(Text("ReadyText", "准备", {0.5f, 0.74f}, {0, 0}, {1000, 300}, 170, style::gold));
    NodeDef go = Fit(Text("GoText", "开始!", {0.5f, 0.74f}, {0, 0}, {1000, 300}, 190, style::primary));
    NodeDef hint = With(Panel("TutorialViewer", {0.5f, 0.3f}, {0, 0}, {880, 150}, style::panelDark, "pill"),
                        {Icon("HintIcon", "play", {0, 0.5f}, {80, 0}, 70, style::gold),
                         Fit(Text("HintText", "拖动控制方向，松开发射雪球", {0.5f, 0.5f}, {40, 0}, {700, 120}, 44))});
    return With(std::move(root), {std::move(ready), std::move(go), std::move(hint)});
}

}  // namespace content::layouts

namespace content::layouts {
namespace {
// Centred 14 inside the parent's top right corner with a radius of 22, so the dot sticks out 8
// past both edges.
NodeDef Dot(std::string name) { return Hidden(Icon(std::move(name), "circle", {1, 1}, {-14, -14}, 44, style::danger)); }

NodeDef Card(engine::Vec2 size, std::vector<NodeDef> children) {
    return With(Panel("Card", {0.5f, 0.5f}, {0, 0}, size, style::panel), std::move(children));
}
}  // namespace

// Skin and tournament stand side by side: 420 wide at -230 and 230, they cover -440 to -20 and 20
// to 440, a gap of 40. Focus runs from 0 to 4 over start, skin, tournament, reward and settings,
// so a new button needs a number of its own.
NodeDef Title() {
    NodeDef root = Stretch("TitleUI");
    NodeDef logo = With(NodeDef{.name = "logoImage", .anchor = {0.5f, 0.8f}, .size = {980, 360}},
                        {Panel("LogoBanner", {0.5f, 0.5f}, {0, -20}, {940, 230}, {0.13f, 0.36f, 0.78f, 0.92f}, "pill"),
                         Icon("LogoBallLeft", "circle", {0, 0.5f}, {70, 90}, 130, style::paper),
                         Icon("LogoBallRight", "circle", {1, 0.5f}, {-80, -110}, 90, style::paper),
                         Fit(Text("LogoText", "雪球大作战", {0.5f, 0.5f}, {0, -20}, {840, 200}, 136, style::gold))});
    NodeDef name = NodeDef{.name = "PlayerNameField", .kind = NodeKind::Field, .anchor = {0.5f, 0.685f}, .size = {600, 100},
                           .color = style::panel, .text = "输入名字", .fontSize = 50};
    NodeDef start = Button("StartButton", "开始游戏", {0.5f, 0.24f}, {0, 0}, {680, 190}, style::primary, 0, "play", 72);
    NodeDef skin = With(Button("SkinButton", "皮肤", {0.5f, 0.11f}, {-230, 0}, {420, 140}, style::secondary, 1, "star"),
                        {Dot("hasNewSkinIcon")});
    NodeDef tournament =
        With(Button("tournamentButton", "锦标赛", {0.5f, 0.11f}, {230, 0}, {420, 140}, style::secondary, 2, "badge"),
             {Dot("tournamentRedPoint")});
    NodeDef reward = Button("PreviousRewardButton", "看视频获得额外生命", {0.5f, 0.355f}, {0, 0}, {820, 130}, style::reward, 3,
                            "heart", 44);
    // Has the same anchor as PreviousRewardButton, so there is room for one of the two at a time;
    // this one starts hidden.
    NodeDef life = Hidden(With(Panel("ExtendLifeViewer", {0.5f, 0.355f}, {0, 0}, {440, 110}, style::panelDark, "pill"),
                               {Icon("LifeIcon", "heart", {0, 0.5f}, {70, 0}, 64, style::danger),
                                Fit(Text("LifeText", "额外生命", {0.5f, 0.5f}, {40, 0}, {300, 90}, 46))}));
    NodeDef setting = Button("OpenSettingButton", "", {1, 1}, {-100, -100}, {140, 140}, style::quiet, 4, "gear");
    // Opaque, not hidden and last among the root's children, it covers the whole title, popup
    // included, until something clears it.
    NodeDef blind = Stretch("Blind", NodeKind::Image);
    blind.color = {0.07f, 0.13f, 0.3f, 1};

    // The button's icon is the box; the tick sits on it.
    NodeDef check = Hidden(Icon("todayNotPromptCheck", "check", {0, 0.5f}, {55, 5}, 50, style::paper));
    NodeDef notPrompt = With(Button("NotPromptButton", "今日不再提示", {0.5f, 0.5f}, {0, -355}, {620, 110}, style::quiet, 2,
                                    "panel_outline", 42),
                             {std::move(check)});
    // DirectStartButton carries the back mark, so the back key counts as starting directly. The
    // lowest button ends at -410 (-355 - 55), 70 above the card's foot at -480.
    NodeDef confirm = Popup(
        "confirmPanel",
        {Card({920, 960}, {Icon("ConfirmIcon", "heart", {0.5f, 1}, {0, -120}, 130, style::danger),
                           Fit(Text("ConfirmTitle", "额外生命", {0.5f, 1}, {0, -250}, {820, 100}, 64, style::ink)),
                           Text("ConfirmText", "连续失败了几次，带上一条额外生命再出发吧！", {0.5f, 1}, {0, -390}, {800, 200}, 44,
                                style::ink),
                           Button("AdStartButton", "看视频开始", {0.5f, 0.5f}, {0, -90}, {640, 140}, style::reward, 0, "play"),
                           Back(Button("DirectStartButton", "直接开始", {0.5f, 0.5f}, {0, -225}, {640, 120}, style::secondary, 1)),
                           std::move(notPrompt)})});
    return With(std::move(root), {std::move(logo), std::move(name), std::move(life), std::move(reward), std::move(start),
                                  std::move(skin), std::move(tournament), std::move(setting), std::move(confirm),
                                  std::move(blind)});
}

NodeDef Tutorial() {
    return Popup("TutorialPanel",
                 {Card({920, 1040}, {Fit(Text("TutorialTitle", "操作说明", {0.5f, 1}, {0, -100}, {820, 110}, 70, style::ink)),
                                    Icon("TutorialIcon", "arrow", {0.5f, 1}, {0, -270}, 170, style::secondary),
                                    Text("TutorialText", "拖动屏幕控制方向，松开手指发射雪球。把对手撞出冰面，坚持到最后！",
                                         {0.5f, 1}, {0, -500}, {800, 320}, 46, style::ink),
                                    Text("TutorialBreakText", "闪烁粉色的冰块即将碎裂掉落，快离开！", {0.5f, 1}, {0, -745},
                                         {800, 140}, 40, style::danger),
                                    Back(Button("OkButton", "好的", {0.5f, 0}, {0, 130}, {560, 150}, style::primary, 0))})});
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef Success() {
    NodeDef root = Stretch("SuccessUI");
    NodeDef confetti = NodeDef{.name = "Confetti", .size = {10, 10}};
    const engine::Color colors[] = {style::gold, style::danger, style::secondary, style::reward, style::paper, style::primary};
    // i % 3 picks the shape and size, i % 6 the colour. Because 6 is a multiple of 3, each shape
    // gets two colours: stars (i = 0, 3, 6 and so on) are gold or reward, panels danger or paper,
    // circles secondary or primary, with four pieces of each pairing. They all start stacked 1400
    // above the middle.
    for (int i = 0; i < 24; ++i)
        confetti.children.push_back(Icon("Piece" + std::to_string(i), i % 3 == 0 ? "star" : i % 3 == 1 ? "panel" : "circle",
                                         {0.5f, 0.5f}, {0, 1400}, i % 3 == 0 ? 60.0f : 34.0f, colors[i % 6]));
    NodeDef header = With(NodeDef{.name = "Header", .anchor = {0.5f, 0.62f}, .size = {900, 400}},
                          {Icon("HeaderBadge", "badge", {0.5f, 0.5f}, {0, 0}, 380, style::gold),
                           Icon("HeaderStar", "star", {0.5f, 0.5f}, {0, 10}, 220, style::paper),
                           Fit(Text("VictoryText", "胜利!", {0.5f, 0}, {0, -90}, {900, 180}, 150, style::gold))});
    header.passThrough = true;  // also gives it the transparency group it fades in with
    NodeDef r = With(std::move(root), {std::move(confetti), std::move(header)});
    return r;
}

NodeDef OrderRow() {
    // -38 is half the height, so the row's top edge lies on the list's. Result's list is 840 high,
    // room for eleven rows of 76 set edge to edge (836).
    NodeDef row = Panel("OrderRow", {0.5f, 1}, {0, -38}, {900, 76}, style::panelDark, "pill");
    return With(std::move(row), {Fit(Text("orderText", "", {0, 0.5f}, {100, 0}, {170, 80}, 40)),
                                 Icon("rankIcon", "badge", {0, 0.5f}, {230, 0}, 64),
                                 Fit(Text("playerName", "", {0, 0.5f}, {490, 0}, {420, 80}, 40, style::paper, TextAnchor::MiddleLeft)),
                                 Icon("ExpStar", "star", {1, 0.5f}, {-190, 0}, 44, style::gold),
                                 Fit(Text("expText", "", {1, 0.5f}, {-90, 0}, {150, 80}, 40, style::paper, TextAnchor::MiddleRight))});
}

NodeDef Star() { return Icon("Star", "star", {0.5f, 0.5f}, {0, 0}, 56, style::gold); }

NodeDef Gauge() {
    // The experience reads as three texts that meet: the current value is right-aligned and ends
    // at -240 + 85 = -155, the slash fills -155 to -125, and the required value starts at -125,
    // left-aligned. Widening one means moving its neighbours. The gauge has exactly GaugeBack's
    // place and size and comes after it, so the back shows just where the fill doesn't reach.
    NodeDef gauge = With(Panel("RankGauge", {0.5f, 0.785f}, {0, 0}, {940, 190}, style::panelDark),
                         {Icon("rankIcon", "badge", {0, 0.5f}, {100, 0}, 140),
                          Fit(Text("rankNameText", "", {0, 1}, {420, -46}, {420, 70}, 48, style::paper, TextAnchor::MiddleLeft)),
                          Panel("GaugeBack", {0, 0}, {540, 50}, {640, 44}, {1, 1, 1, 0.2f}, "pill"),
                          FillLeft(Panel("gauge", {0, 0}, {540, 50}, {640, 44}, style::gold, "pill")),
                          Fit(Text("nowExpText", "", {1, 1}, {-240, -46}, {170, 70}, 44, style::gold, TextAnchor::MiddleRight)),
                          Fit(Text("ExpSlash", "/", {1, 1}, {-140, -46}, {30, 70}, 44)),
                          Fit(Text("requreExpText", "", {1, 1}, {-70, -46}, {110, 70}, 44, style::paper, TextAnchor::MiddleLeft))});
    return gauge;
}

NodeDef Result() {
    NodeDef root = Stretch("ResultUI", NodeKind::Image);
    root.color = {0.06f, 0.12f, 0.3f, 0.72f};
    NodeDef header = With(Panel("OrderHeaderBase", {0.5f, 0.925f}, {0, 0}, {640, 170}, style::gold, "pill"),
                          {Fit(Text("OrderHeaderText", "", {0.5f, 0.5f}, {0, 0}, {560, 150}, 96))});
    NodeDef winner = Fit(Text("playerName", "", {0.5f, 0.852f}, {60, 0}, {700, 70}, 46, style::cyan));
    NodeDef winnerRank = Icon("playerRank", "badge", {0.5f, 0.852f}, {-330, 0}, 70);
    NodeDef stats = With(NodeDef{.name = "Stats", .anchor = {0.5f, 0.705f}, .size = {940, 100}},
                         {Fit(Text("ExpText", "", {0, 0.5f}, {240, 0}, {470, 90}, 48, style::gold)),
                          Fit(Text("KillCount", "", {1, 0.5f}, {-240, 0}, {470, 90}, 48))});
    NodeDef killer = Fit(Text("PlayerKillerName", "", {0.5f, 0.667f}, {0, 0}, {900, 70}, 40, {1, 0.75f, 0.75f, 1}));
    NodeDef list = NodeDef{.name = "orderListBase", .anchor = {0.5f, 0.427f}, .size = {900, 840}};
    // The buttons stand clear of the bottom 90 units, where an advert banner may lie.
    NodeDef tip = Hidden(With(Panel("DoubleExpTipBase", {0.5f, 0.2f}, {0, 0}, {700, 60}, style::panelDark, "pill"),
                              {Fit(Text("doubleExpTip", "", {0.5f, 0.5f}, {0, 0}, {660, 56}, 36, style::gold))}));
    // Double experience and roulette cover -460 to -20 and 20 to 460. Focus counts upwards from
    // the bottom: 0 for continue, 1 for roulette, 2 here. The first two start hidden, so at first
    // this is the one button shown.
    NodeDef doubleExp = Button("doubleExpButton", "双倍经验", {0.5f, 0.155f}, {-240, 0}, {440, 120}, style::reward, 2, "play", 44);
    NodeDef roulette = Hidden(Button("RewardRouletteButton", "幸运转盘", {0.5f, 0.155f}, {240, 0}, {440, 120}, style::primary, 1, "gear", 44));
    NodeDef next = Hidden(Button("ContinueButton", "", {0.5f, 0.082f}, {0, 0}, {640, 140}, style::secondary, 0, "", 56));
    // The button's own text is empty; its label is a child with a name of its own, so it can be
    // changed apart from the button.
    next.children.push_back(Fit(Text("nextGameButtonText", "再来一局", {0.5f, 0.5f}, {0, 5}, {560, 120}, 56)));
    return With(std::move(root), {std::move(header), std::move(winnerRank), std::move(winner), Gauge(), std::move(stats),
                                  std::move(killer), std::move(list), std::move(tip), std::move(doubleExp),
                                  std::move(roulette), std::move(next)});
}

}  // namespace content::layouts

namespace content::layouts {
namespace {
// A Button with its kind changed. It is anchored to the parent's top centre, so callers give y as
// a negative distance from the top edge.
NodeDef Toggle(std::string name, std::string text, engine::Vec2 position, engine::Vec2 size, int focus) {
    NodeDef d = Button(std::move(name), std::move(text), {0.5f, 1}, position, size, style::quiet, focus, "", 48);
    d.kind = NodeKind::Toggle;
    return d;
}

// A volume row: its label, − and + buttons (focus places `focus` and `focus` + 1) and the value
// between them, which the screen fills in. `prefix` keeps a second set of rows apart by name.
NodeDef VolumeRow(const screens::VolumeRowDef& row, float y, int focus, const std::string& prefix = "") {
    // The row's name is the stem of the node names: Row, Label, Lower, Value and Raise are added
    // to it. With the prefix "Pause", a row named X gets a button PauseXLower.
    const std::string name = prefix + row.name;
    NodeDef group = NodeDef{.name = name + "Row", .anchor = {0.5f, 1}, .position = {0, y}, .size = {860, 110}};
    // Laid out across 860: the label takes 0 to 380 from the left, Lower 385 to 515, Value 520 to
    // 700 and Raise 705 to 835. The gaps are 5 wide, so widening one part means moving the others.
    return With(std::move(group),
                {Fit(Text(name + "Label", row.label, {0, 0.5f}, {190, 0}, {380, 100}, 48, style::ink, TextAnchor::MiddleLeft)),
                 Button(name + "Lower", "−", {1, 0.5f}, {-410, 0}, {130, 104}, style::quiet, focus, "", 60),
                 Text(name + "Value", "", {1, 0.5f}, {-250, 0}, {180, 100}, 48, style::ink),
                 Button(name + "Raise", "+", {1, 0.5f}, {-90, 0}, {130, 104}, style::quiet, focus + 1, "", 60)});
}

// One line of the controls list; a long translation may take a second line.
NodeDef ControlsLine(std::string name, std::string text, float y) {
    return Text(std::move(name), std::move(text), {0.5f, 1}, {0, y}, {860, 108}, 36, style::ink, TextAnchor::MiddleLeft);
}
}  // namespace

// From the top of the card: sound, the volumes and vibration, the render quality, the desktop
// controls, and the back button at the foot.
NodeDef Setting() {
    NodeDef root = Stretch("SettingUI", NodeKind::Image);
    root.color = style::shade;
    NodeDef sound = Toggle("SoundToggle", "声音", {0, -335}, {700, 124}, 0);
    sound.icon = "sound_on";
    std::vector<NodeDef> rows;
    // A running count: sound has 0, each volume row takes two numbers, and each toggle after them
    // one. With the three rows for master, music and effects, the rows get 1 to 6, vibration 7,
    // the qualities 8 to 10 and the back button 11.
    int focus = 1;
    float y = -470;
    for (const screens::VolumeRowDef& row : screens::kVolumeRows) {
        rows.push_back(VolumeRow(row, y, focus));
        focus += 2;
        y -= 115;
    }
    // This y is fixed and isn't derived from the loop. Three rows leave `y` at -470 - 3 × 115 =
    // -815, so a fourth volume row would land on this toggle, and everything from here down would
    // have to move.
    NodeDef vibration = Toggle("VibrationToggle", "震动", {0, -820}, {700, 124}, focus++);
    vibration.icon = "ring";
    std::vector<NodeDef> items = {Icon("SettingIcon", "gear", {0.5f, 1}, {0, -95}, 110, style::secondary),
                                  Fit(Text("SettingTitle", "设置", {0.5f, 1}, {0, -205}, {800, 96}, 72, style::ink)),
                                  std::move(sound)};
    for (NodeDef& row : rows) items.push_back(std::move(row));
    items.push_back(std::move(vibration));
    items.push_back(Fit(Text("QualityTitle", "画质", {0.5f, 1}, {0, -935}, {800, 76}, 52, style::ink)));
    items.push_back(Toggle("QualityLow", "低", {-290, -1040}, {260, 116}, focus++));
    items.push_back(Toggle("QualityMiddle", "中", {0, -1040}, {260, 116}, focus++));
    items.push_back(Toggle("QualityHigh", "高", {290, -1040}, {260, 116}, focus++));
    items.push_back(Fit(Text("ControlsTitle", "操作", {0.5f, 1}, {0, -1160}, {800, 70}, 48, style::ink)));
    items.push_back(ControlsLine("ControlsMouse", "鼠标：拖动移动，松开发射", -1250));
    items.push_back(ControlsLine("ControlsKeyboard", "键盘：方向键/WASD移动，空格发射，Esc暂停", -1360));
    items.push_back(ControlsLine("ControlsController", "手柄：左摇杆移动，X/RB/RT发射，开始键暂停", -1470));
    items.push_back(Back(Button("BackButton", "返回", {0.5f, 0}, {0, 105}, {560, 136}, style::primary, focus)));
    NodeDef r = With(std::move(root), {Card({960, 1760}, std::move(items))});
    r.focusScope = false;
    return r;
}

// The pause panel over a match: a dim backdrop that takes every press, and a card with the main
// page (resume, settings, quit) and the settings page (the volume rows, the controls, back). Esc
// is the panel's own key, so neither page has a back button.
NodeDef Pause() {
    NodeDef root = Hidden(Stretch("PausePanel", NodeKind::Image));
    root.color = style::shade;
    // The three pages have the card's size and lie over one another; this one is visible and the
    // other two start hidden. Each is a focus scope of its own and numbers its buttons from 0, so
    // one page is to be shown at a time.
    NodeDef main = With(NodeDef{.name = "PauseMain", .size = {960, 1180}, .focusScope = true},
                        {Fit(Text("PauseTitle", "暂停", {0.5f, 0.5f}, {0, 440}, {760, 140}, 90, style::ink)),
                         Button("ResumeButton", "继续", {0.5f, 0.5f}, {0, 250}, {640, 140}, style::primary, 0, "play"),
                         Button("PauseSettingsButton", "设置", {0.5f, 0.5f}, {0, 90}, {640, 140}, style::secondary, 1, "gear"),
                         Button("PauseTitleButton", "返回主页", {0.5f, 0.5f}, {0, -70}, {640, 140}, style::secondary, 2),
                         Button("QuitButton", "退出游戏", {0.5f, 0.5f}, {0, -230}, {640, 140}, style::quiet, 3),
                         Fit(Text("PauseHint", "按Esc继续", {0.5f, 0.5f}, {0, -430}, {760, 120}, 40, style::ink))});
    NodeDef quit = Hidden(With(NodeDef{.name = "PauseQuit", .size = {960, 1180}, .focusScope = true},
                               {Fit(Text("QuitQuestion", "确定退出游戏吗？", {0.5f, 0.5f}, {0, 200}, {800, 140}, 70, style::ink)),
                                Button("QuitConfirmButton", "退出", {0.5f, 0.5f}, {0, -20}, {600, 140}, style::danger, 0),
                                Button("QuitCancelButton", "取消", {0.5f, 0.5f}, {0, -180}, {600, 140}, style::primary, 1)}));
    NodeDef settings = Hidden(NodeDef{.name = "PauseSettings", .size = {960, 1180}, .focusScope = true});
    settings.children.push_back(Fit(Text("PauseSettingsTitle", "设置", {0.5f, 1}, {0, -110}, {760, 120}, 80, style::ink)));
    int focus = 0;
    float y = -250;
    // The same rows as in Setting, but 125 apart: y is -250, -375 and -500, and the last ends at
    // -555, clear of the controls title, which begins at -585. Focus reaches 5, so the back button
    // gets 6.
    for (const screens::VolumeRowDef& row : screens::kVolumeRows) {
        settings.children.push_back(VolumeRow(row, y, focus, "Pause"));
        focus += 2;
        y -= 125;
    }
    settings.children.push_back(Fit(Text("PauseControlsTitle", "操作", {0.5f, 1}, {0, -625}, {760, 80}, 50, style::ink)));
    // Five lines of 60 run from -670 to -970. The back button's top edge is at -1010 (1180 - 105 -
    // 65), so a sixth line, down to -1030, would run into it. `line` serves to name them,
    // PauseControls0 to PauseControls4.
    y = -700;
    int line = 0;
    for (const char* text : {"拖动或方向键/WASD：移动", "松开或空格键：发射", "手柄：左摇杆移动，X/RB/RT发射", "Esc/手柄开始键：暂停",
                             "F11：全屏　F12：截图"}) {
        settings.children.push_back(Fit(Text("PauseControls" + std::to_string(line++), text, {0.5f, 1}, {0, y}, {760, 60},
                                             34, style::ink, TextAnchor::MiddleLeft)));
        y -= 60;
    }
    settings.children.push_back(
        Button("PauseBackButton", "返回", {0.5f, 0}, {0, 105}, {500, 130}, style::primary, focus));
    return With(std::move(root), {Card({960, 1180}, {std::move(main), std::move(settings), std::move(quit)})});
}

NodeDef Message() {
    NodeDef root = Stretch("MessageLayer");
    // The layer spans the whole screen just to place one banner, so presses beside the banner have
    // to pass through to what lies below.
    root.passThrough = true;
    NodeDef banner = With(Panel("MessagePopup", {0.5f, 1}, {0, -200}, {960, 150}, style::panelDark, "pill"),
                          {Icon("MessageIcon", "badge", {0, 0.5f}, {80, 0}, 80, style::gold),
                           Fit(Text("showText", "", {0.5f, 0.5f}, {50, 0}, {780, 120}, 44))});
    return With(std::move(root), {std::move(banner)});
}

// A developer's panel: mouse only, outside the keyboard order (and so outside the autoplay's taps).
NodeDef Debug() {
    NodeDef root = NodeDef{.name = "DebugPanel", .anchor = {0, 1}, .size = {420, 560}};
    root.position = {230, -560};
    NodeDef show = Button("ShowDebugButton", "debug", {0.5f, 1}, {0, -60}, {300, 90}, style::quiet, -1, "", 40);
    NodeDef group = Hidden(With(Panel("DebugButtonGroups", {0.5f, 0.5f}, {0, 0}, {420, 560}, style::panelDark),
                                {Fit(Text("aiDifficultyText", "AI难度(4)", {0.5f, 1}, {0, -60}, {380, 70}, 40)),
                                 Button("ChangeAIButton", "AI +1", {0.5f, 1}, {0, -160}, {360, 100}, style::secondary, -1, "", 40),
                                 Button("ClearDataButton", "", {0.5f, 1}, {0, -280}, {360, 100}, style::danger, -1, "", 36),
                                 Button("CloseDebugButton", "close", {0.5f, 1}, {0, -400}, {360, 100}, style::quiet, -1, "", 40)}));
    // Finds ClearDataButton by its place: 0 is the difficulty text, 1 ChangeAIButton, 2
    // ClearDataButton. Adding a child before it, or changing the order, would hang this label on
    // the wrong node.
    group.children[2].children.push_back(Fit(Text("ClearDataText", "clear data({0})", {0.5f, 0.5f}, {0, 5}, {330, 80}, 34)));
    return With(std::move(root), {std::move(show), std::move(group)});
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef Roulette() {
    NodeDef root = Stretch("RouletteUI", NodeKind::Image);
    root.color = {0.06f, 0.12f, 0.3f, 0.85f};
    NodeDef title = Fit(Text("RouletteTitle", "幸运转盘", {0.5f, 0.88f}, {0, 0}, {900, 140}, 96, style::gold));
    // Rim, wheel and hub share a centre and shrink in turn: 920, 860, 150, so 30 of the rim shows
    // around the wheel. Hub and pointer are siblings of the wheel, not children, and stay still
    // when it turns. The pointer, centred at 470, covers 415 to 525 and straddles the rim's edge
    // at 460.
    NodeDef rim = Panel("WheelRim", {0.5f, 0.55f}, {0, 0}, {920, 920}, style::gold, "circle");
    NodeDef wheel = NodeDef{.name = "rouletteRotaterBase", .anchor = {0.5f, 0.55f}, .size = {860, 860}};
    NodeDef hub = Panel("WheelHub", {0.5f, 0.55f}, {0, 0}, {150, 150}, style::paper, "circle");
    NodeDef pointer = Panel("WheelPointer", {0.5f, 0.55f}, {0, 470}, {110, 110}, style::danger, "triangle");
    NodeDef start = Hidden(Button("StartSpinButton", "转动", {0.5f, 0.16f}, {0, 0}, {600, 170}, style::primary, 0, "play", 64));
    // Again and end cover -460 to -20 and 20 to 460, while the start button takes the middle of
    // the same row, -300 to 300. All three start hidden, and start can't be shown with the other
    // two without overlapping them.
    NodeDef again = Hidden(Button("ReSpinButton", "再转一次", {0.5f, 0.16f}, {-240, 0}, {440, 150}, style::reward, 1, "play", 48));
    NodeDef end = Hidden(Back(Button("EndButton", "结束", {0.5f, 0.16f}, {240, 0}, {440, 150}, style::secondary, 2, "", 52)));
    NodeDef view = Hidden(With(Stretch("RewardViewBase"),
                               {Panel("RewardViewLight", {0.5f, 0.55f}, {0, 0}, {1000, 1000}, {1, 0.9f, 0.4f, 0.55f}, "rays"),
                                Panel("RewardCard", {0.5f, 0.55f}, {0, 0}, {760, 560}, style::panel),
                                Fit(Text("RewardTitle", "恭喜获得", {0.5f, 0.55f}, {0, 200}, {700, 90}, 60, style::ink)),
                                Icon("RewardViewIcon", "heart", {0.5f, 0.55f}, {0, 20}, 220, style::primary),
                                Fit(Text("RewardViewName", "", {0.5f, 0.55f}, {0, -190}, {700, 100}, 60, style::primary))}));
    // The reward view goes in after the wheel and before the buttons, so it lies over the wheel
    // but leaves the buttons on top.
    return With(std::move(root), {std::move(title), std::move(rim), std::move(wheel), std::move(hub), std::move(pointer),
                                  std::move(view), std::move(start), std::move(again), std::move(end)});
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef Skin() {
    NodeDef root = Stretch("SkinUI", NodeKind::Image);
    root.color = style::shade;
    NodeDef scroll = NodeDef{.name = "scrollView", .kind = NodeKind::Scroll, .anchor = {0.5f, 0.5f}, .position = {0, 230},
                             .size = {900, 620}};
    // The row: item i rests at x = i × 380 from the viewport's middle.
    scroll.children.push_back(NodeDef{.name = "SkinSelectorBase", .anchor = {0.5f, 0.5f}, .size = {380, 620}});
    // Two pairs share a spot. ColorSelectorBase and achievementGauge both begin 95 below the
    // middle (-150 + 55 and -170 + 75), and SelectSkinButton and TrySkinButton have the same
    // position and size. Showing one of each pair at a time keeps them from covering each other.
    NodeDef wrap = With(Panel("wrap", {0.5f, 0.5f}, {0, 0}, {980, 1560}, style::panel),
                        {Fit(Text("SkinTitle", "皮肤", {0.5f, 1}, {0, -90}, {800, 110}, 76, style::ink)), std::move(scroll),
                         NodeDef{.name = "ColorSelectorBase", .anchor = {0.5f, 0.5f}, .position = {0, -150}, .size = {900, 110}},
                         With(NodeDef{.name = "achievementGauge", .anchor = {0.5f, 0.5f}, .position = {0, -170}, .size = {860, 150}},
                              {Text("achievementText", "", {0.5f, 1}, {0, -40}, {860, 80}, 38, style::ink),
                               Panel("AchievementBack", {0.5f, 0}, {0, 30}, {760, 40}, {0.8f, 0.84f, 0.92f, 1}, "pill"),
                               FillLeft(Panel("achievementFill", {0.5f, 0}, {0, 30}, {760, 40}, style::reward, "pill"))}),
                         With(Panel("lockText", {0.5f, 0.5f}, {0, -290}, {520, 90}, style::panelDark, "pill"),
                              {Icon("LockIcon", "lock", {0, 0.5f}, {60, 0}, 56, style::gold),
                               Fit(Text("LockLabel", "未解锁", {0.5f, 0.5f}, {30, 0}, {380, 80}, 44))}),
                         Button("SelectSkinButton", "选择", {0.5f, 0}, {0, 330}, {600, 150}, style::primary, 0, "check", 56),
                         Button("TrySkinButton", "看视频试用", {0.5f, 0}, {0, 330}, {600, 150}, style::reward, 1, "play", 50),
                         Back(Button("CancelButton", "取消", {0.5f, 0}, {0, 150}, {480, 130}, style::quiet, 2, "cross", 50))});
    return With(std::move(root), {std::move(wrap)});
}

NodeDef SkinItem() {
    // 340 wide on a step of 380 leaves gaps of 40. The viewport is 900 wide, so with one card in
    // the middle each neighbour starts at 210 and shows 240 of its 340 before the edge at 450.
    // Lock and new badge sit in opposite corners, so both can show.
    NodeDef item = Panel("SkinItem", {0.5f, 0.5f}, {0, 0}, {340, 560}, {0.86f, 0.92f, 1, 1});
    // The card's figure stands in the middle, its feet above the name.
    return With(std::move(item), {NodeDef{.name = "Figure", .anchor = {0.5f, 0.5f}, .position = {0, 50}, .size = {340, 560}},
                                  Fit(Text("SkinName", "", {0.5f, 0}, {0, 80}, {320, 80}, 44, style::ink)),
                                  Hidden(Icon("Lock", "lock", {1, 1}, {-50, -50}, 70, style::ink)),
                                  Hidden(Icon("NewBadge", "badge", {0, 1}, {40, -40}, 64, style::danger))});
}

NodeDef ColorButton() {
    // Focus -1 keeps the colours out of the keyboard order. Button has no sprite parameter, so the
    // round shape is set afterwards.
    NodeDef b = Button("ColorButton", "", {0.5f, 0.5f}, {0, 0}, {100, 100}, style::paper, -1);
    b.sprite = "circle";
    // The chosen colour's tick, on a dark spot so it shows on every colour.
    return With(std::move(b), {Hidden(With(Icon("ColorMark", "circle", {0.5f, 0.5f}, {0, 4}, 58, {0, 0, 0, 0.45f}),
                                           {Icon("ColorMarkTick", "check", {0.5f, 0.5f}, {0, 0}, 44)}))});
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef Tournament() {
    NodeDef root = Stretch("TournamentUI", NodeKind::Image);
    root.color = {0.06f, 0.12f, 0.3f, 0.94f};
    // The title reaches 280 to the left and TournamentBackButton's right edge is at -300, so it
    // can grow by at most 40 in width before they meet.
    NodeDef title = Fit(Text("TournamentTitle", "锦标赛", {0.5f, 0.92f}, {0, 0}, {560, 120}, 84, style::gold));
    NodeDef status = Fit(Text("statusText", "", {0.5f, 0.86f}, {0, 0}, {900, 80}, 48));
    // Five levels of 120 with gaps of 18, the prize above the top one, below the status line.
    NodeDef ladder = NodeDef{.name = "levelBase", .anchor = {0.5f, 0.43f}, .size = {800, 680}};
    NodeDef cd = Hidden(With(Panel("leftCDTimeContainer", {0.5f, 0.215f}, {0, 0}, {620, 90}, style::panelDark, "pill"),
                             {Fit(Text("CDLabel", "剩余时间", {0, 0.5f}, {170, 0}, {300, 80}, 40)),
                              Fit(Text("leftCDTimeText", "", {1, 0.5f}, {-140, 0}, {240, 80}, 44, style::gold))}));
    // The three buttons share one anchor: this one shows at first, while the advert start and the
    // bonus begin hidden. Showing another means hiding this one.
    NodeDef start = Button("startButton", "开始", {0.5f, 0.13f}, {0, 0}, {600, 160}, style::primary, 0, "play", 64);
    NodeDef adStart = Hidden(Button("adStartButton", "看视频立即开始", {0.5f, 0.13f}, {0, 0}, {700, 160}, style::reward, 1, "play", 50));
    NodeDef bonus = Hidden(Button("getBonusButton", "领取", {0.5f, 0.13f}, {0, 0}, {600, 160}, style::gold, 2, "badge", 60));
    // Beside the title, clear of the banner advert along the bottom edge.
    NodeDef back = Back(Button("TournamentBackButton", "返回", {0.5f, 1}, {-400, -150}, {200, 110}, style::quiet, 3, "", 44));
    return With(std::move(root), {std::move(title), std::move(status), std::move(ladder), std::move(cd), std::move(start),
                                  std::move(adStart), std::move(bonus), std::move(back)});
}

// Five of these and four gaps of 18 come to 672, which just fits the ladder's 680, so a taller
// level needs a taller ladder.
NodeDef TournamentLevel() {
    // LevelMain is the base and LevelTop the face, raised by 7: it leaves 4 of the base showing at
    // the top and 18 at the bottom, like a thick slab. The other children share y 7 to sit level
    // with the face. Flag and countdown hang outside, 14 to 86 left of the edge and 10 to 210
    // right of it.
    NodeDef level = With(Panel("LevelMain", {0.5f, 0.5f}, {0, 0}, {640, 120}, {0, 0.62f, 0.87f, 1}, "pill"),
                         {Panel("LevelTop", {0.5f, 0.5f}, {0, 7}, {620, 98}, {0.26f, 0.78f, 1, 1}, "pill"),
                          Fit(Text("LevelText", "", {0.5f, 0.5f}, {0, 7}, {440, 84}, 48)),
                          Hidden(Icon("LevelFlag", "play", {0, 0.5f}, {-50, 7}, 72, style::danger)),
                          Hidden(With(Panel("LevelCountdown", {1, 0.5f}, {110, 7}, {200, 66}, style::panelDark, "pill"),
                                      {Fit(Text("LevelCountdownText", "", {0.5f, 0.5f}, {0, 0}, {180, 58}, 36, style::gold))}))});
    return level;
}

// Positions from the top level's middle: the figure stands on the level, the experience panel sits
// above it, and the title rides over whichever shows (the screen moves it).
NodeDef TournamentPrize() {
    // The same size as a level, so offsets from the level's middle carry over. A level's top edge
    // is at 60, and modelHolder, 20 high at 70, has its lower edge exactly there.
    // expBonusContainer covers 105 to 275, where the figure stands, and starts hidden.
    NodeDef prize{.name = "TournamentPrize", .size = {640, 120}};
    prize.children = {
        Panel("PrizeGlow", {0.5f, 0.5f}, {0, 250}, {460, 460}, {1, 0.85f, 0.3f, 0.45f}, "glow"),
        NodeDef{.name = "modelHolder", .anchor = {0.5f, 0.5f}, .position = {0, 70}, .size = {300, 20}},
        Hidden(With(Panel("expBonusContainer", {0.5f, 0.5f}, {0, 190}, {600, 170}, style::panelDark, "panel"),
                    {Icon("ExpBonusIcon", "star", {0, 0.5f}, {80, 0}, 100, style::gold),
                     Fit(Text("expBonusText", "", {0.5f, 0.5f}, {50, 36}, {440, 70}, 52, style::gold)),
                     Fit(Text("doubleExpText", "", {0.5f, 0.5f}, {50, -38}, {440, 60}, 36))})),
        Fit(Text("bonusTitleText", "冠军奖励", {0.5f, 0.5f}, {0, 458}, {620, 90}, 60, style::gold)),
    };
    return prize;
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef RankUp() {
    // The backdrop fades on its own while the card flies to the result's gauge as it closes.
    NodeDef root = Popup("RankUpPopup", {});
    // The dimming moves to a child image, so fading it doesn't touch the card, which is its
    // sibling. The root stays an image at alpha 0 that still takes the presses, so the blind above
    // it can let them through.
    root.color = {0, 0, 0, 0};
    root.children.push_back(Stretch("BlindForRankUpView", NodeKind::Image));
    root.children.back().color = style::shade;
    root.children.back().passThrough = true;
    root.children.push_back(Card({860, 900}, {Fit(Text("RankUpTitle", "段位提升!", {0.5f, 1}, {0, -110}, {780, 120}, 80, style::ink)),
                                              Panel("RankGlow", {0.5f, 0.5f}, {0, 40}, {620, 620}, {1, 0.85f, 0.3f, 0.5f}, "rays"),
                                              Icon("RankIconOfRankUp", "badge", {0.5f, 0.5f}, {0, 40}, 280),
                                              Fit(Text("rankNameText", "", {0.5f, 0}, {0, 270}, {780, 100}, 64, style::primary)),
                                              Back(Button("RankUpCloseButton", "好的", {0.5f, 0}, {0, 120}, {520, 140}, style::primary, 0))}));
    return root;
}

NodeDef NewSkin() {
    // The buttons cover -380 to -20 and 20 to 380 along the foot. Use comes first in focus, and
    // the back key counts as close.
    return Popup("NewSkinPopup",
                 {Card({860, 1000}, {Fit(Text("NewSkinTitle", "获得新皮肤!", {0.5f, 1}, {0, -110}, {780, 120}, 76, style::ink)),
                                     Panel("NewSkinGlow", {0.5f, 0.5f}, {0, 90}, {620, 620}, {0.5f, 0.8f, 1, 0.5f}, "rays"),
                                     // The figure's feet: it stands in the middle of the glow.
                                     NodeDef{.name = "modelContainer", .anchor = {0.5f, 0.5f}, .position = {0, -30}, .size = {520, 520}},
                                     Fit(Text("SkinNameText", "", {0.5f, 0.5f}, {0, -110}, {780, 90}, 56, style::ink)),
                                     Text("UnlockDescription", "", {0.5f, 0.5f}, {0, -200}, {780, 100}, 40, style::ink),
                                     Button("UseButton", "使用", {0.5f, 0}, {-200, 130}, {360, 140}, style::primary, 0, "check"),
                                     Back(Button("CloseButton", "关闭", {0.5f, 0}, {200, 130}, {360, 140}, style::quiet, 1, "cross"))})});
}

}  // namespace content::layouts

namespace content::layouts {

NodeDef TrySkinOffer() {
    // The root is centred on the screen's left edge and the button 420 further left. At 320 wide
    // it covers -580 to -260, so it starts wholly off screen; bringing it in means raising the
    // button's x while the root stays put.
    NodeDef root = NodeDef{.name = "TrySkinOffer", .anchor = {0, 0.47f}, .size = {340, 300}};
    // Outside the keyboard order: a separate order on the title would take the keys from it.
    NodeDef offer = Button("TryNewSkinButton", "", {0.5f, 0.5f}, {-420, 0}, {320, 280}, style::reward, -1, "", 44);
    offer.sprite = "panel";
    // The figure's feet, under the top edge: it stands above the skin's name.
    offer.children.push_back(NodeDef{.name = "modelHolder", .anchor = {0.5f, 1}, .position = {0, -130}, .size = {300, 120}});
    // The name covers 5 down to -55 and the label -55 down to -125, so they touch without
    // overlapping and end 15 above the button's foot.
    offer.children.push_back(Fit(Text("TrySkinName", "", {0.5f, 0.5f}, {0, -25}, {300, 60}, 36)));
    offer.children.push_back(Fit(Text("TrySkinLabel", "试用", {0.5f, 0}, {0, 50}, {300, 70}, 48, style::gold)));
    return With(std::move(root), {std::move(offer)});
}

}  // namespace content::layouts
