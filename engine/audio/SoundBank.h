// The game's sounds, synthesised when first played (not at all in a silent run) and kept for the run: "hit" (a soft thud), "shoot" (a
// whoosh), "win" (a bright jingle), "lose" (a falling phrase), "click" (a UI tap), "countdown" (a
// beep), "rankup" (a fanfare) and "music" (a gentle background tune that loops seamlessly).
// Main thread only.
#pragma once

#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    // The named clip, or an empty clip (with a warning) for a name the bank does not have.
    static AudioClip Get(std::string_view name);
    static std::span<const std::string_view> names();
};

}  // namespace engine
