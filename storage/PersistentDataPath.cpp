/*
 * Answers from the cached directory, asking the engine only while the cache is empty.
 */
#include "storage/PersistentDataPath.h"

#include "engine/prefs/DataDirectory.h"

std::filesystem::path PersistentDataPath::Path() const {
    if (!cached) cached = engine::DataDirectory::Get();
    return *cached;
}
