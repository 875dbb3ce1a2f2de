// Forward declarations of engine/tween.
#pragma once

namespace engine {
enum class Ease;
class Sequence;
class SequenceHandle;
class Sequences;
class Tween;
class Tweens;
}  // namespace engine
