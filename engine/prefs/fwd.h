// Forward declarations of engine/prefs.
#pragma once

namespace engine {
class AtomicFile;
class DataDirectory;
class Prefs;
class Resources;
struct FileWriteResult;
}  // namespace engine
