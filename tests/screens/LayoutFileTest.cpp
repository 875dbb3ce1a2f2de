// Layout files: an element's named members read into its definition; each fault is reported with
// the member's path and leaves that member at its default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/LayoutFile.h"
#include "screens/UiStyle.h"

namespace {

using screens::LayoutFile;
using screens::NodeDef;
using screens::NodeKind;

// One layout carries many kinds of member at once, so the empty problem list shows that no member
// used here is taken for unknown or malformed before any value is compared.
TEST(LayoutFile, ReadsEveryMemberOfAnElementAndTheScreensNamedValues) {
    std::vector<SettingsProblem> problems;
    const LayoutFile file = LayoutFile::Read(R"({
      "root": {"name": "Screen", "stretch": true, "passThrough": true, "children": [
        {"name": "Go", "kind": "button", "anchor": [0.5, 0.25], "position": [-230, 4.5], "size": [420, 140],
         "color": "secondary", "text": "开始游戏", "fontSize": 60, "icon": "play", "focus": 2, "back": true},
        {"name": "Bar", "kind": "image", "anchor": [0, 0], "anchorMax": [1, 0.5], "sprite": "pill",
         "color": [0.1, 0.2, 0.3, 0.4], "fill": "horizontal", "hidden": true, "focusScope": true},
        {"name": "Sign", "kind": "text", "rawText": "+", "fit": true, "align": "MiddleRight"}]},
      "templates": {"Row": {"name": "Row", "size": [860, 96]}},
      "texts": {"headers": ["决赛", "第{0}关"]},
      "values": {"scale": 65, "showAt": [-1200, 0, 0]}
    })", problems);
    EXPECT_TRUE(problems.empty()) << problems.front().ToString();

    // The root gives no anchor, position or size. Its "stretch" alone yields anchor 0, anchorMax 1
    // and size 0, which fills the parent.
    const NodeDef& root = file.root;
    EXPECT_EQ(root.anchor.x, 0);
    EXPECT_EQ(root.anchorMax.y, 1);
    EXPECT_EQ(root.size.x, 0);
    EXPECT_TRUE(root.passThrough);
    ASSERT_EQ(root.children.size(), 3u);
    const NodeDef& go = root.children[0];
    EXPECT_EQ(go.kind, NodeKind::Button);
    EXPECT_EQ(go.position.x, -230);
    EXPECT_EQ(go.position.y, 4.5f);
    EXPECT_EQ(go.size.y, 140);
    // A colour name resolves to the palette's entry, so the expected value comes from the style
    // and not from a number written here.
    EXPECT_EQ(go.color.b, screens::style::secondary.b);
    EXPECT_EQ(go.text, "开始游戏");
    EXPECT_EQ(go.fontSize, 60);
    EXPECT_EQ(go.icon, "play");
    EXPECT_EQ(go.focus, 2);
    EXPECT_TRUE(go.back);
    const NodeDef& bar = root.children[1];
    EXPECT_EQ(bar.anchorMax.y, 0.5f);
    EXPECT_EQ(bar.color.a, 0.4f);
    EXPECT_EQ(bar.fill, engine::Image::FillMethod::Horizontal);
    EXPECT_TRUE(bar.hidden && bar.focusScope);
    const NodeDef& sign = root.children[2];
    // "rawText" lands in the same field as "text"; the two differ in whether the string is
    // collected as a key, checked below.
    EXPECT_EQ(sign.text, "+");
    EXPECT_TRUE(sign.fit);
    EXPECT_EQ(sign.align, engine::TextAnchor::MiddleRight);

    // Only translated texts count as keys: the sign's "+" is shown as written.
    EXPECT_EQ(file.textKeys, (std::vector<std::string>{"开始游戏", "决赛", "第{0}关"}));
    EXPECT_EQ(file.Template("Row").size.x, 860);
    EXPECT_EQ(file.Texts("headers").size(), 2u);
    EXPECT_EQ(file.Number("scale", 0), 65);
    EXPECT_EQ(file.Point("showAt", {}).x, -1200);
    // A name absent from "values" gives back the caller's fallback, here {1, 2, 3}, whose z is 3.
    EXPECT_EQ(file.Point("missing", {1, 2, 3}).z, 3);
}

// One row of the fault table: a single wrong member, where it must be reported and what the report
// must say.
struct Fault {
    const char* name;
    const char* element;  // one element's members, under the root
    const char* path;
    // A fragment looked for inside the message, so the rest of the wording may change freely.
    const char* message;
};

class LayoutFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(LayoutFaults, AreReportedWithTheMembersPathAndKeepTheDefault) {
    std::vector<SettingsProblem> problems;
    // The row's member is spliced in after the element's name and the tail closes element, list,
    // root and file. "size": [400] becomes {"root": {"name": "S", "children": [{"name": "E",
    // "size": [400]}]}}.
    const LayoutFile file =
        LayoutFile::Read(std::string(R"({"root": {"name": "S", "children": [{"name": "E", )") + GetParam().element + "}]}}", problems);
    // Exactly one problem: a fault must not set off further reports. The assertion also guards the
    // indexing of problems[0] below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, GetParam().path);
    EXPECT_NE(problems[0].message.find(GetParam().message), std::string::npos) << problems[0].message;
    // The expected values come from a freshly built definition, so a changed default needs no
    // change here.
    const NodeDef defaults;
    // The faulty element must still be in the tree, as at(0) throws on an empty list. Comparing
    // first components also catches a half-read value: "size": [400] must not leave 400 in size.x.
    const NodeDef& e = file.root.children.at(0);
    EXPECT_EQ(e.anchor.x, defaults.anchor.x);
    EXPECT_EQ(e.size.x, defaults.size.x);
    EXPECT_EQ(e.color.r, defaults.color.r);
    EXPECT_EQ(e.kind, defaults.kind);
    EXPECT_EQ(e.fontSize, defaults.fontSize);
}

// Each row holds one fault, and its name becomes the test's suffix, so names must be unique. With
// both "text" and "rawText" present the report goes to rawText; font size 0 is the boundary case,
// as the size must be above 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutFaults,
    ::testing::Values(Fault{"UnknownMember", R"("colour": "gold")", "root(S).children[0](E).colour", "unknown member"},
                      Fault{"AnchorOutside", R"("anchor": [0.5, 1.2])", "root(S).children[0](E).anchor", "within 0 .. 1"},
                      Fault{"NegativeAnchor", R"("anchor": [-0.1, 0])", "root(S).children[0](E).anchor", "within 0 .. 1"},
                      Fault{"SizeNotAPair", R"("size": [400])", "root(S).children[0](E).size", "expected 2 numbers"},
                      Fault{"SizeAText", R"("size": "big")", "root(S).children[0](E).size", "expected 2 numbers"},
                      Fault{"UnknownColour", R"("color": "teal")", "root(S).children[0](E).color", "not a colour of the palette"},
                      Fault{"ColourOutside", R"("color": [1, 2, 0, 1])", "root(S).children[0](E).color", "within 0 .. 1"},
                      Fault{"UnknownKind", R"("kind": "slider")", "root(S).children[0](E).kind", "expected one of group"},
                      Fault{"TextNotAKey", R"("text": 5)", "root(S).children[0](E).text", "expected a text key"},
                      Fault{"TwoTexts", R"("text": "决赛", "rawText": "+")", "root(S).children[0](E).rawText", "one of text and rawText"},
                      Fault{"NoFontSize", R"("fontSize": 0)", "root(S).children[0](E).fontSize", "above 0"},
                      Fault{"ChildrenNotAList", R"("children": {})", "root(S).children[0](E).children", "list of elements"}),
    [](const auto& info) { return std::string(info.param.name); });

// These faults concern the file as a whole: no root, a list in place of an object, an unknown
// top-level member beside an empty root, and text that does not parse. The problem list is new for
// each, so one text's fault cannot pass for another's.
TEST(LayoutFile, AFileWithoutElementsOrNotJsonIsAFault) {
    for (const char* text : {"{}", "[1]", "{\"root\": {}, \"screen\": 1}", "not json"}) {
        std::vector<SettingsProblem> problems;
        LayoutFile::Read(text, problems);
        EXPECT_FALSE(problems.empty()) << text;
    }
}

}  // namespace
