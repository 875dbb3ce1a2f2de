// Forward declarations of engine/prefs.
#pragma once

namespace engine {
class AtomicFile;
class DataDirectory;
struct DataDirectoryClaim;
class FileFaults;
class Prefs;
struct FileReadResult;
struct FileWriteResult;
}  // namespace engine
