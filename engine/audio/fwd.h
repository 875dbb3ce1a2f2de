// Forward declarations of engine/audio.
#pragma once

namespace engine {
class Audio;
class AudioBackend;
class AudioClip;
class NullAudio;
class Synth;
class SoundBank;
}  // namespace engine
