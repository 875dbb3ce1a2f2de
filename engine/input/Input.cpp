/*
 * Queues injected events and turns them into per-frame state that the getters read. The Inject
 * functions append to State::pending, and once a frame Latch clears the old edges and feeds the
 * queue in order through a Latcher. The Latcher stops at the first event that would give a control
 * a second edge, and that event and all behind it wait for the next latch. Text and wheel steps
 * bypass the queue and are handed over whole at each latch. Everything lives in one static State
 * without locking.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/App.h"

namespace engine {

namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
constexpr std::size_t kPadCount = static_cast<std::size_t>(GamepadButton::Count);

// One record serves all kinds, and fields a kind does not use keep their defaults. PadStick
// carries the stick in position, and WindowActive carries the activity in down.
struct Event {
    enum class Kind { Pointer, PointerMove, Touch, TouchMove, Key, FocusLost, PadStick, PadButton, WindowActive };
    Kind kind;
    bool down = false;
    Vec2 position{0, 0};
    std::int64_t finger = 0;
    Key key = Key::A;
    GamepadButton pad = GamepadButton::South;
};

// down and up last for one latch, while held stays until an opposite event is applied.
struct Edges {
    bool down = false;
    bool held = false;
    bool up = false;
};

struct State {
    std::vector<Event> pending;
    std::string pendingText;

    Edges pointer;
    Vec2 position{0, 0};
    std::vector<std::int64_t> fingers;
    // The finger that drives the pointer; empty when the mouse drives it or nothing does.
    std::optional<std::int64_t> pointerFinger;
    std::array<Edges, kKeyCount> keys{};
    std::array<Edges, kPadCount> pad{};
    Vec2 stick{0, 0};
    bool windowActive = true;
    std::string text;
    bool textActive = false;
    Vec2 pendingScroll{0, 0};
    Vec2 scroll{0, 0};
    int width = 540;
    int height = 960;
    // Only the hook of the latest AttachTo latches, so attaching twice never latches twice a frame.
    std::uint64_t attachment = 0;
};

State& S() {
    static State state;
    return state;
}

std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
// Key::Count, or a value cast from outside the enumeration, names no key.
bool Valid(Key key) { return Index(key) < kKeyCount; }
bool ValidPad(GamepadButton b) { return static_cast<std::size_t>(b) < kPadCount; }

// Applies one event to the latched state unless it would give a control that already changed in
// this latch a second edge; then it returns false and the event waits for the next frame.
class Latcher {
public:
    explicit Latcher(State& s) : s_(s) {}

    // False means the event was not applied and changed nothing, so the same event can be offered
    // again in the next latch.
    bool Apply(const Event& e) {
        switch (e.kind) {
            case Event::Kind::Pointer:
                // An event that matches the held state only moves the pointer. A mouse press while
                // a finger holds the pointer therefore makes no second down edge.
                if (e.down == s_.pointer.held) {
                    s_.position = e.position;
                    return true;
                }
                if (pointerChanged_) return false;
                s_.position = e.position;
                // The mouse takes the pointer over from a finger; the finger still counts as a touch.
                s_.pointerFinger.reset();
                SetPointer(e.down);
                return true;
            case Event::Kind::PointerMove:
                s_.position = e.position;
                return true;
            case Event::Kind::Touch:
                return ApplyTouch(e);
            case Event::Kind::TouchMove:
                // An empty pointerFinger equals no finger, so moves of the other fingers are
                // consumed without effect.
                if (s_.pointerFinger == e.finger) s_.position = e.position;
                return true;
            case Event::Kind::Key:
                return ApplyEdge(s_.keys[Index(e.key)], keyChanged_[Index(e.key)], e.down);
            case Event::Kind::PadButton:
                return ApplyEdge(s_.pad[static_cast<std::size_t>(e.pad)], padChanged_[static_cast<std::size_t>(e.pad)],
                                 e.down);
            case Event::Kind::PadStick:
                s_.stick = e.position;
                return true;
            case Event::Kind::FocusLost:
                return ApplyFocusLost();
            case Event::Kind::WindowActive:
                // Deactivation must first be able to release everything. If it cannot,
                // windowActive also stays as it was until the next latch.
                if (!e.down && !ApplyFocusLost()) return false;
                s_.windowActive = e.down;
                return true;
        }
        return true;
    }

private:
    // Takes one change per control and latch. For press, release, press arriving together, the
    // first latch applies the press, the second the release and the third the last press. A
    // repeated press of a held key is consumed without an edge.
    bool ApplyEdge(Edges& control, bool& changed, bool down) {
        if (down == control.held) return true;
        if (changed) return false;
        changed = true;
        (down ? control.down : control.up) = true;
        control.held = down;
        return true;
    }

    bool ApplyTouch(const Event& e) {
        auto at = std::find(s_.fingers.begin(), s_.fingers.end(), e.finger);
        const bool known = at != s_.fingers.end();
        // A second touch of a known finger or the lift of an unknown one is dropped, such as a
        // lift that arrives after a focus loss has cleared the list.
        if (e.down == known) return true;
        // A new finger gets the pointer only when neither mouse nor finger has it, and a lift
        // releases it only if that finger drives it.
        const bool takesPointer = e.down ? (!s_.pointer.held && !s_.pointerFinger) : s_.pointerFinger == e.finger;
        // Tested before the finger list changes; otherwise the retried event would find its finger
        // already added or removed and be dropped as a repeat.
        if (takesPointer && pointerChanged_) return false;
        if (e.down) {
            s_.fingers.push_back(e.finger);
        } else {
            s_.fingers.erase(at);
        }
        if (takesPointer) {
            s_.position = e.position;
            s_.pointerFinger = e.down ? std::optional<std::int64_t>(e.finger) : std::nullopt;
            SetPointer(e.down);
        }
        return true;
    }

    // Checks every control first and releases only if all can be released, so a refused event
    // leaves no half-released state. A key pressed just before the focus loss in the same batch
    // shows its press in this frame and its release in the next.
    bool ApplyFocusLost() {
        if (s_.pointer.held && pointerChanged_) return false;
        if (!CanRelease(s_.keys, keyChanged_) || !CanRelease(s_.pad, padChanged_)) return false;
        if (s_.pointer.held) SetPointer(false);
        s_.pointerFinger.reset();
        s_.fingers.clear();
        Release(s_.keys, keyChanged_);
        Release(s_.pad, padChanged_);
        s_.stick = {0, 0};
        return true;
    }

    // A held control that already changed in this latch would get a second edge.
    template <std::size_t N>
    static bool CanRelease(const std::array<Edges, N>& controls, const std::array<bool, N>& changed) {
        for (std::size_t i = 0; i < N; ++i)
            if (controls[i].held && changed[i]) return false;
        return true;
    }
    template <std::size_t N>
    static void Release(std::array<Edges, N>& controls, std::array<bool, N>& changed) {
        for (std::size_t i = 0; i < N; ++i) {
            if (!controls[i].held) continue;
            controls[i].held = false;
            controls[i].up = true;
            changed[i] = true;
        }
    }

    // Does not test pointerChanged_ itself; callers must have made sure that the pointer has not
    // changed in this latch.
    void SetPointer(bool down) {
        pointerChanged_ = true;
        (down ? s_.pointer.down : s_.pointer.up) = true;
        s_.pointer.held = down;
    }

    State& s_;
    bool pointerChanged_ = false;
    std::array<bool, kKeyCount> keyChanged_{};
    std::array<bool, kPadCount> padChanged_{};
};

void Push(Event e) { S().pending.push_back(e); }

// Length of the well-formed UTF-8 sequence at the start of `in`, or of its longest prefix that could
// start one (at least 1) together with `valid` = false.
struct Sequence {
    std::size_t length;
    bool valid;
};
// `in` must not be empty, since the first byte is read unchecked.
Sequence NextSequence(std::string_view in) {
    const auto lead = static_cast<unsigned char>(in[0]);
    if (lead < 0x80) return {1, true};
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte; later ones are always 80..BF
    // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so these fall
    // through to the last branch as single bad bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;  // overlong
        if (lead == 0xED) hi = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;  // overlong
        if (lead == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= in.size()) return {i, false};
        const auto c = static_cast<unsigned char>(in[i]);
        // Returns the bytes before the offending one, which is then examined as a new lead. For E2
        // 82 41 that is length 2, so the output is one U+FFFD followed by the letter A.
        if (i == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return {i, false};
    }
    return {need + 1, true};
}

// Works on one call's bytes alone, so a character split over two calls comes out as replacements.
// The loop ends because the length is at least 1.
void AppendValidUtf8(std::string& out, std::string_view in) {
    while (!in.empty()) {
        const Sequence seq = NextSequence(in);
        if (seq.valid) {
            out.append(in.substr(0, seq.length));
        } else {
            out.append("\xEF\xBF\xBD");
        }
        in.remove_prefix(seq.length);
    }
}

}  // namespace

void Input::AttachTo(App& app) {
    Reset();
    // Reset keeps the counter, so this number is new and hooks from earlier calls no longer match
    // it.
    const std::uint64_t token = ++S().attachment;
    app.AddHook(Phase::Input, [token] {
        if (token == S().attachment) Latch();
    }, 0);
}

void Input::Latch() {
    State& s = S();
    s.pointer.down = s.pointer.up = false;
    for (Edges& k : s.keys) k.down = k.up = false;
    for (Edges& b : s.pad) b.down = b.up = false;
    // The text goes to this frame whole, even when key events injected before it are still waiting
    // in the queue.
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    s.scroll = std::exchange(s.pendingScroll, Vec2{0, 0});

    Latcher latcher(s);
    // The search is used for its side effect: it applies events in order until one is refused.
    auto stop = std::find_if(s.pending.begin(), s.pending.end(), [&](const Event& e) { return !latcher.Apply(e); });
    // The refused event and those behind it stay in order, so a key event behind a blocked pointer
    // event waits too, even if its key has not changed.
    s.pending.erase(s.pending.begin(), stop);
}

void Input::Reset() {
    // The counter must survive the reset. Starting again from 0, the next AttachTo would hand out
    // 1 once more, and the first hook ever added would latch as well.
    const std::uint64_t attachment = S().attachment;
    S() = State{};
    S().attachment = attachment;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointer.down; }
bool Input::GetMouseButton(int button) { return button == 0 && S().pointer.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointer.up; }
Vec2 Input::mousePosition() { return S().position; }
Vec2 Input::scrollDelta() { return S().scroll; }
int Input::touchCount() { return static_cast<int>(S().fingers.size()); }

bool Input::GetKey(Key key) { return Valid(key) && S().keys[Index(key)].held; }
bool Input::GetKeyDown(Key key) { return Valid(key) && S().keys[Index(key)].down; }
bool Input::GetKeyUp(Key key) { return Valid(key) && S().keys[Index(key)].up; }

Vec2 Input::gamepadStick() { return S().stick; }
bool Input::GetGamepadButton(GamepadButton b) { return ValidPad(b) && S().pad[static_cast<std::size_t>(b)].held; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return ValidPad(b) && S().pad[static_cast<std::size_t>(b)].down; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return ValidPad(b) && S().pad[static_cast<std::size_t>(b)].up; }
bool Input::windowActive() { return S().windowActive; }

// Refers to the stored string itself, so the contents change at the next latch; copy it to keep it
// longer.
const std::string& Input::TextInput() { return S().text; }
void Input::StartTextInput() { S().textActive = true; }
// Drops text that is not yet latched, while text already latched stays readable for the rest of
// the frame.
void Input::StopTextInput() {
    S().textActive = false;
    S().pendingText.clear();
}
bool Input::textInputActive() { return S().textActive; }

int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }

void Input::InjectPointer(bool down, Vec2 position) {
    Push({.kind = Event::Kind::Pointer, .down = down, .position = position});
}
void Input::InjectPointerMove(Vec2 position) { Push({.kind = Event::Kind::PointerMove, .position = position}); }
void Input::InjectScroll(Vec2 steps) { S().pendingScroll += steps; }
void Input::InjectTouch(std::int64_t finger, bool down, Vec2 position) {
    Push({.kind = Event::Kind::Touch, .down = down, .position = position, .finger = finger});
}
void Input::InjectTouchMove(std::int64_t finger, Vec2 position) {
    Push({.kind = Event::Kind::TouchMove, .position = position, .finger = finger});
}
void Input::InjectKey(Key key, bool down) {
    // Rejected here because the Latcher indexes its arrays with the key unchecked.
    if (!Valid(key)) return;
    Push({.kind = Event::Kind::Key, .down = down, .key = key});
}
void Input::InjectText(std::string_view utf8) {
    if (S().textActive) AppendValidUtf8(S().pendingText, utf8);
}
void Input::InjectFocusLost() { Push({.kind = Event::Kind::FocusLost}); }
void Input::InjectGamepadStick(Vec2 stick) {
    const float length = glm::length(stick);
    // Scales down only beyond length 1, so (3, 4) becomes (0.6, 0.8) and a centred stick is not
    // divided by zero.
    Push({.kind = Event::Kind::PadStick, .position = length > 1 ? stick / length : stick});
}
void Input::InjectGamepadButton(GamepadButton button, bool down) {
    if (!ValidPad(button)) return;
    Push({.kind = Event::Kind::PadButton, .down = down, .pad = button});
}
void Input::InjectWindowActive(bool active) { Push({.kind = Event::Kind::WindowActive, .down = active}); }

void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    S().width = width;
    S().height = height;
}

}  // namespace engine
