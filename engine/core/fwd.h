// Forward declarations of engine/core.
#pragma once

namespace engine {
class App;
class Time;
class Log;
class LogCapture;
class Random;
class MainThreadQueue;
}  // namespace engine
