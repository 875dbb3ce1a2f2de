// The platform preference store: string and integer values under string keys, kept in memory and
// written to "prefs.json" in the data directory by Save() (atomically). The store follows the data
// directory: the first use after DataDirectory::Set saves any pending change to the old place and
// loads the new one. Entries that are neither text nor an integer are dropped (the whole file is
// copied aside first); a file that is not a JSON object is set aside and the store starts empty; a
// file that exists but cannot be read at all is left untouched, and changes then stay in memory.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/AtomicFile.h"

namespace engine {

class Prefs {
public:
    // The default when the key is absent or holds an integer.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // The default when the key is absent or holds a string.
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    // Stores under `to` whatever `from` holds (text or integer); nothing when `from` is absent.
    static void CopyValue(std::string_view from, std::string_view to);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store to disk if anything changed since the last write (the only time it is
    // written); an error when it is not written. Setting a value a key already holds is no change.
    // While a SaveBatch lives, the write waits for its end (and this reports no error).
    static FileWriteResult Save();

    // A burst of changes, each followed by Save() (the records a start-up checks and touches), made
    // into one write and one sync: the last batch to end saves whatever its saves asked for.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };
};

}  // namespace engine
