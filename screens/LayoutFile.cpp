/*
 * Turns a screen's JSON text into a LayoutFile and keeps going past mistakes, so that a bad member
 * need not cost the rest of the screen. Load fetches the text and hands it to Read, where Reader
 * walks the tree, fills the output in place and collects problems and text keys on the way. A
 * problem with an empty path marks the whole text as unusable, and that is the signal on which
 * Load turns to the built-in layout. The lookups at the end answer from the maps filled here,
 * logging an error and returning a default or fallback for a name they cannot serve.
 */
#include "screens/LayoutFile.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/resources/Resources.h"
#include "screens/UiStyle.h"
#include "storage/BuiltInResources.h"

namespace screens {
namespace {

using engine::Json;

// Pairs a spelling used in layout files with its enum value. Choice both matches against these
// tables and lists them in its error message, so a new entry extends the two at once.
template <class E>
struct Named {
    std::string_view name;
    E value;
};

constexpr Named<NodeKind> kKinds[] = {{"group", NodeKind::Group},   {"image", NodeKind::Image}, {"text", NodeKind::Text},
                                      {"button", NodeKind::Button}, {"toggle", NodeKind::Toggle}, {"field", NodeKind::Field},
                                      {"scroll", NodeKind::Scroll}};
using engine::TextAnchor;
constexpr Named<TextAnchor> kAligns[] = {
    {"UpperLeft", TextAnchor::UpperLeft},   {"UpperCenter", TextAnchor::UpperCenter},   {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},   {"LowerCenter", TextAnchor::LowerCenter},   {"LowerRight", TextAnchor::LowerRight}};
using Fill = engine::Image::FillMethod;
constexpr Named<Fill> kFills[] = {
    {"none", Fill::None}, {"horizontal", Fill::Horizontal}, {"vertical", Fill::Vertical}, {"radial", Fill::Radial360}};

// Reads one file, collecting its problems (each with the member's path) and its text keys.
class Reader {
public:
    // Keeps references to both lists, so they must outlive the reader; Read passes the key list of
    // the very file being filled.
    Reader(std::vector<SettingsProblem>& problems, std::vector<std::string>& textKeys) : problems_(problems), textKeys_(textKeys) {}

    void File(const Json& in, LayoutFile& out) {
        // The empty path matters: Load takes it to mean that nothing of the file can be used.
        if (!in.is_object()) return Fault("", "expected an object");
        bool hasRoot = false;
        for (const auto& [key, value] : in.items()) {
            if (key == "root") {
                hasRoot = true;
                Node(value, "root", out.root);
            } else if (key == "templates") {
                Each(value, key, [&](const std::string& name, const Json& v, const std::string& path) {
                    // The entry is created before its content is read, so a faulty template still
                    // exists, with defaults for what could not be read.
                    Node(v, path, out.templates[name]);
                });
            } else if (key == "texts") {
                Each(value, key, [&](const std::string& name, const Json& v, const std::string& path) {
                    std::vector<std::string>& list = out.texts[name];
                    if (!v.is_array()) return Fault(path, "expected a list of text keys");
                    // Entries that are not strings are reported and left out, and later ones move
                    // up: ["a", 5, "b"] yields "a", "b".
                    for (std::size_t i = 0; i < v.size(); ++i)
                        if (TextKey(v[i], path + "[" + std::to_string(i) + "]")) list.push_back(v[i].get<std::string>());
                });
            } else if (key == "values") {
                Each(value, key, [&](const std::string& name, const Json& v, const std::string& path) {
                    std::vector<float> numbers;
                    // A bare number is stored as a list of one, the form Number looks for; Point
                    // needs a list of three.
                    if (v.is_number()) numbers.push_back(v.get<float>());
                    else if (!Numbers(v, path, numbers, 1, 4)) return;
                    out.values[name] = std::move(numbers);
                });
            } else {
                Fault(key, "unknown member; ignored");
            }
        }
        if (!hasRoot) Fault("root", "missing: the screen has no elements");
    }

private:
    void Fault(const std::string& path, std::string message) { problems_.push_back({path, std::move(message)}); }

    template <class F>
    void Each(const Json& value, const std::string& path, F read) {
        if (!value.is_object()) return Fault(path, "expected an object");
        // Extends the path by the member's name, so a template "row" is reported as
        // "templates.row".
        for (const auto& [name, v] : value.items()) read(name, v, path + "." + name);
    }

    bool TextKey(const Json& v, const std::string& path) {
        if (!v.is_string()) {
            Fault(path, "expected a text key");
            return false;
        }
        // An empty string is valid as "no text", but it is not a key to be looked up, so it is not
        // collected.
        if (!v.get<std::string>().empty()) textKeys_.push_back(v.get<std::string>());
        return true;
    }

    // A list of `min` .. `max` numbers.
    bool Numbers(const Json& v, const std::string& path, std::vector<float>& out, std::size_t min, std::size_t max) {
        // The whole list is checked before the first number is copied, so a failure leaves `out`
        // untouched.
        bool ok = v.is_array() && v.size() >= min && v.size() <= max;
        for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
        if (!ok) {
            Fault(path, min == max ? "expected " + std::to_string(min) + " numbers"
                                   : "expected " + std::to_string(min) + " to " + std::to_string(max) + " numbers");
            return false;
        }
        for (const Json& n : v) out.push_back(n.get<float>());
        return true;
    }

    bool Pair(const Json& v, const std::string& path, engine::Vec2& out) {
        std::vector<float> xy;
        if (!Numbers(v, path, xy, 2, 2)) return false;
        out = {xy[0], xy[1]};
        return true;
    }

    void Anchor(const Json& v, const std::string& path, engine::Vec2& out) {
        engine::Vec2 read;
        if (!Pair(v, path, read)) return;
        // The pair sits in a local until it passes, so [0.5, 1.2] is reported and changes neither
        // coordinate.
        if (read.x < 0 || read.x > 1 || read.y < 0 || read.y > 1)
            return Fault(path, "an anchor lies within 0 .. 1 of its parent; the default stays");
        out = read;
    }

    // Accepts a palette name or four numbers. On a fault `out` keeps its colour.
    void Colour(const Json& v, const std::string& path, engine::Color& out) {
        if (v.is_string()) {
            if (auto named = style::ColorNamed(v.get<std::string>())) out = *named;
            else Fault(path, "\"" + v.get<std::string>() + "\" is not a colour of the palette");
            return;
        }
        std::vector<float> rgba;
        if (!Numbers(v, path, rgba, 4, 4)) return;
        // One part out of range rejects the whole colour: [1, 1, 1, 255] does not become an opaque
        // white.
        for (float c : rgba)
            if (c < 0 || c > 1) return Fault(path, "a colour's parts lie within 0 .. 1");
        out = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    template <class E, std::size_t N>
    void Choice(const Json& v, const std::string& path, const Named<E> (&choices)[N], E& out) {
        if (v.is_string())
            for (const Named<E>& c : choices)
                if (c.name == v.get<std::string>()) {
                    out = c.value;
                    return;
                }
        // Reached for an unknown name and for a value that is not a string; both get the list of
        // valid names, and `out` stays as it was.
        std::string names;
        for (const Named<E>& c : choices) names += (names.empty() ? "" : ", ") + std::string(c.name);
        Fault(path, "expected one of " + names);
    }

    template <class T>
    void Plain(const Json& v, const std::string& path, T& out, const char* what) {
        if (!engine::RecordJson::ReadInto(v, out)) Fault(path, std::string("expected ") + what);
    }

    // Fills `d` member by member and calls itself for the children. A fault in one member is
    // recorded and the loop goes on, so a single pass reports the mistakes of the whole tree.
    void Node(const Json& in, const std::string& path, NodeDef& d) {
        if (!in.is_object()) return Fault(path, "expected an element (an object)");
        // Read ahead of the loop so that the messages about the other members can include it. A
        // bad size in the second child "Play" of a root "Main" is reported at
        // root(Main).children[1](Play).size.
        if (auto name = in.find("name"); name != in.end()) Plain(*name, path + ".name", d.name, "a text");
        const std::string at = d.name.empty() ? path : path + "(" + d.name + ")";
        bool hasText = false;
        for (const auto& [key, v] : in.items()) {
            const std::string p = at + "." + key;
            if (key == "name") continue;
            else if (key == "kind") Choice(v, p, kKinds, d.kind);
            else if (key == "stretch") {
                bool stretch = false;
                Plain(v, p, stretch, "true or false");
                // Shorthand for filling the parent: anchors at opposite corners and no extra size.
                // Members are applied in the order items() yields them, so if anchor or size is
                // given as well, the later one wins. A false value changes nothing.
                if (stretch) {
                    d.anchor = {0, 0};
                    d.anchorMax = {1, 1};
                    d.size = {0, 0};
                }
            }
            else if (key == "anchor") Anchor(v, p, d.anchor);
            else if (key == "anchorMax") Anchor(v, p, d.anchorMax);
            else if (key == "position") Pair(v, p, d.position);
            else if (key == "size") Pair(v, p, d.size);
            else if (key == "sprite") Plain(v, p, d.sprite, "a sprite's name");
            else if (key == "icon") Plain(v, p, d.icon, "a sprite's name");
            else if (key == "color") Colour(v, p, d.color);
            else if (key == "fill") Choice(v, p, kFills, d.fill);
            else if (key == "text" || key == "rawText") {
                // Both spellings write d.text, so only the first one met is used. The flag is set
                // even when that one was faulty, so a second is reported regardless.
                if (hasText) {
                    Fault(p, "an element has one of text and rawText");
                } else if (!v.is_string()) {
                    Fault(p, key == "text" ? "expected a text key" : "expected a text");
                } else {
                    d.text = v.get<std::string>();
                    // Only `text` is a key; rawText is shown as written and stays out of the key
                    // list.
                    if (key == "text" && !d.text.empty()) textKeys_.push_back(d.text);
                }
                hasText = true;
            }
            else if (key == "fontSize") {
                // Checked in a copy, so 0 or a negative size is reported while d.fontSize keeps
                // its value.
                int size = d.fontSize;
                Plain(v, p, size, "a whole number");
                if (size > 0) d.fontSize = size;
                else Fault(p, "a font size is above 0");
            }
            else if (key == "focus") {
                int focus = d.focus;
                Plain(v, p, focus, "a whole number");
                // -1 is let through as the explicit way to say that the element has no keyboard
                // place.
                if (focus >= -1) d.focus = focus;
                else Fault(p, "a keyboard place is 0 or above (-1: none)");
            }
            else if (key == "align") Choice(v, p, kAligns, d.align);
            else if (key == "fit") Plain(v, p, d.fit, "true or false");
            else if (key == "back") Plain(v, p, d.back, "true or false");
            else if (key == "hidden") Plain(v, p, d.hidden, "true or false");
            else if (key == "focusScope") Plain(v, p, d.focusScope, "true or false");
            else if (key == "passThrough") Plain(v, p, d.passThrough, "true or false");
            else if (key == "children") {
                if (!v.is_array()) {
                    Fault(p, "expected a list of elements");
                    continue;
                }
                // The child is added before it is read, so a faulty one still takes its place and
                // its siblings keep the positions they have in the file. The reference stays valid
                // during the call, because the recursion adds to the child's own list, not to this
                // one.
                for (std::size_t i = 0; i < v.size(); ++i) Node(v[i], p + "[" + std::to_string(i) + "]", d.children.emplace_back());
            }
            else Fault(p, "unknown member; ignored");
        }
    }

    std::vector<SettingsProblem>& problems_;
    std::vector<std::string>& textKeys_;
};

void Missing(std::string_view what, std::string_view name) {
    engine::Log::Error("screen layout lacks the " + std::string(what) + " " + std::string(name));
}

}  // namespace

// Reports through `problems` and logs nothing itself. Problems are appended, so the caller's list
// is not cleared, and text that is not JSON gives a LayoutFile with its defaults.
LayoutFile LayoutFile::Read(std::string_view text, std::vector<SettingsProblem>& problems) {
    LayoutFile file;
    const auto parsed = engine::RecordJson::Parse(text);
    if (!parsed) {
        problems.push_back({"", "not JSON"});
        return file;
    }
    Reader(problems, file.textKeys).File(*parsed, file);
    return file;
}

LayoutFile LayoutFile::Load(std::string_view screen) {
    const std::string path = ResourcePath(screen);
    auto readLogged = [](const std::string& name, std::string_view text, bool& givesNothing) {
        std::vector<SettingsProblem> problems;
        LayoutFile file = Read(text, problems);
        for (const SettingsProblem& p : problems) engine::Log::Error(name + ": " + p.ToString());
        // Only a problem without a path condemns the file. A wrong colour somewhere inside has a
        // path, so it is logged and the rest is kept.
        givesNothing = std::any_of(problems.begin(), problems.end(), [](const SettingsProblem& p) { return p.path.empty(); });
        return file;
    };
    // Starts as true so that a resource that is not found takes the same way to the built-in
    // layout as an unusable one.
    bool givesNothing = true;
    LayoutFile file;
    if (const auto text = engine::Resources::LoadText(path))
        file = readLogged(path, *text, givesNothing);
    else
        engine::Log::Error("no screen layout " + path);
    if (!givesNothing) return file;
    // A screen without its elements cannot be played: the layout the game was built with.
    if (const auto builtIn = BuiltInResources::Find(path)) {
        engine::Log::Error(path + ": showing the layout built into the game instead");
        // The built-in text is the last resort, so its result is returned whatever problems it
        // had; the flag is not looked at again.
        return readLogged(path + " (built in)", *builtIn, givesNothing);
    }
    // Reached when no built-in layout exists under this path either; the caller then gets a file
    // holding just its defaults.
    return file;
}

// Returns a copy, so the caller may change its template without touching the file. An unknown name
// is logged and gives a default NodeDef.
NodeDef LayoutFile::Template(std::string_view name) const {
    if (auto it = templates.find(name); it != templates.end()) return it->second;
    Missing("template", name);
    return {};
}

std::vector<std::string> LayoutFile::Texts(std::string_view name) const {
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    Missing("text list", name);
    return {};
}

float LayoutFile::Number(std::string_view name, float fallback) const {
    // The length has to fit too: a value stored as a list of two is treated as missing, and the
    // fallback is used.
    if (auto it = values.find(name); it != values.end() && it->second.size() == 1) return it->second[0];
    Missing("number", name);
    return fallback;
}

engine::Vec3 LayoutFile::Point(std::string_view name, engine::Vec3 fallback) const {
    // Exactly three numbers are needed; [0, 260] is not padded with a zero but gives the fallback.
    if (auto it = values.find(name); it != values.end() && it->second.size() == 3) return {it->second[0], it->second[1], it->second[2]};
    Missing("point", name);
    return fallback;
}

}  // namespace screens
