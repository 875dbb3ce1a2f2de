/*
 * Plays clips through SDL_mixer channels: channel 0 carries the music and channels 1 to 16 the
 * one-shots. Open starts SDL audio and the mixer and reads back the device's format; SoundFor
 * converts a clip to that format once and caches it by clip id; the play methods hand the cached
 * chunk to a channel. Channels read straight from the cache, so a cached sound must outlive its
 * playback.
 */
#include "engine/audio/detail/MixerAudio.h"
#include "engine/audio/detail/SoundDevice.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/audio/detail/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine::detail {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectChannels = 16;
constexpr int kEffectsGroup = 1;

// Maps [0, 1] onto the mixer's 0 to 128, rounding to the nearest step: 0.3 gives 38.4, so 38.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

// The converted bytes and the chunk that points into them; SDL_mixer does not own either.
struct MixerAudio::Sound {
    std::vector<Uint8> bytes;
    Mix_Chunk chunk{};
};

OpenedSoundDevice OpenSoundDevice() {
    MixerAudio::Opened opened = MixerAudio::Open();
    return {std::move(opened.audio), std::move(opened.error)};
}

MixerAudio::Opened MixerAudio::Open() {
    const MixerLibrary& mix = Mixer();
    if (!mix.error.empty()) return {nullptr, mix.error};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {nullptr, SDL_GetError()};
    if (mix.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem quits, because SDL keeps the text in a buffer that later
        // calls may overwrite.
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {nullptr, error};
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have settled on a different format from the one requested, and clips must be
    // converted to what it really uses.
    mix.querySpec(&rate, &format, &channels);
    mix.allocateChannels(1 + kEffectChannels);
    // Reserved channels are never picked for a one-shot, so the music keeps its voice.
    mix.reserveChannels(1);
    // The range is inclusive, so channels 1 to 16 form the effects group.
    mix.groupChannels(1, kEffectChannels, kEffectsGroup);
    return {std::unique_ptr<MixerAudio>(new MixerAudio(rate, format, channels)), {}};
}

MixerAudio::MixerAudio(int rate, std::uint16_t format, int channels)
    : rate_(rate), format_(format), channels_(channels) {}

MixerAudio::~MixerAudio() {
    // Channels still point into the cached sounds; stop them before the sounds go.
    Mixer().haltChannel(-1);
    Mixer().closeAudio();
    // Balances the SDL_InitSubSystem in Open, which SDL counts per call.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Sound* MixerAudio::SoundFor(const AudioClip& clip) {
    if (auto found = sounds_.find(clip.id()); found != sounds_.end()) return found->second.get();

    // A clip that cannot be converted is remembered as such, so it warns once, not on every play.
    auto unplayable = [&](const std::string& why) {
        Log::Warning("audio: cannot play clip '" + clip.name() + "': " + why);
        sounds_.emplace(clip.id(), nullptr);
        return nullptr;
    };
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate(), format_,
                                                 static_cast<Uint8>(channels_), rate_);
    if (stream == nullptr) return unplayable(SDL_GetError());
    const auto samples = clip.samples();
    auto sound = std::make_unique<Sound>();
    // The flush releases the tail the converter holds back, so the size read next covers the whole
    // clip.
    if (SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        sound->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, sound->bytes.data(), static_cast<int>(sound->bytes.size()));
        sound->bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    // Freed ahead of the emptiness check, so success and failure both release the stream.
    SDL_FreeAudioStream(stream);
    if (sound->bytes.empty()) return unplayable("it converted to nothing");
    sound->chunk.allocated = 0;
    sound->chunk.abuf = sound->bytes.data();
    sound->chunk.alen = static_cast<Uint32>(sound->bytes.size());
    sound->chunk.volume = MIX_MAX_VOLUME;
    // Adding entries may rehash the map, but each Sound sits behind its own pointer, so a chunk
    // that is playing keeps its address.
    return sounds_.emplace(clip.id(), std::move(sound)).first->second.get();
}

void MixerAudio::PlayOneShot(const AudioClip& clip, float volume) {
    Sound* sound = SoundFor(clip);
    if (sound == nullptr) return;
    const MixerLibrary& mix = Mixer();
    int channel = mix.groupAvailable(kEffectsGroup);
    // A negative channel means all sixteen are busy, so the one that started earliest is cut.
    if (channel < 0) {
        channel = mix.groupOldest(kEffectsGroup);
        mix.haltChannel(channel);
    }
    // The volume is set before the channel starts, so no sample plays at the previous one's level.
    mix.volume(channel, MixerVolume(volume));
    mix.playChannelTimed(channel, &sound->chunk, 0, -1);
}

void MixerAudio::PlayMusic(const AudioClip& clip, bool loop, float volume) {
    Sound* sound = SoundFor(clip);
    if (sound == nullptr) return;
    Mixer().volume(kMusicChannel, MixerVolume(volume));
    // A loop count of -1 repeats endlessly and 0 plays once; the last -1 sets no time limit.
    Mixer().playChannelTimed(kMusicChannel, &sound->chunk, loop ? -1 : 0, -1);
}

void MixerAudio::StopMusic() { Mixer().haltChannel(kMusicChannel); }

void MixerAudio::SetMusicVolume(float volume) { Mixer().volume(kMusicChannel, MixerVolume(volume)); }

}  // namespace engine::detail
