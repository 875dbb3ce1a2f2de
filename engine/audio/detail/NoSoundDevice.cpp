/*
 * Supplies no backend, only an error text for Audio::Init to log.
 */
#include "engine/audio/detail/SoundDevice.h"

namespace engine::detail {

OpenedSoundDevice OpenSoundDevice() { return {nullptr, "this build has no sound device backend"}; }

}  // namespace engine::detail
