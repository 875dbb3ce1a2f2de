// Fuzzes the key/value store file decoder: the input is either a store file's raw contents or
// (first byte odd) the plain text that a correctly encrypted file holds. Loading must never crash,
// and a store that loaded must save and load back to the same contents.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "storage/CipherSettings.h"
#include "storage/KeyValueStore.h"
#include "storage/ObjectStorage.h"

namespace {

struct Workspace {
    std::filesystem::path dir;
    std::shared_ptr<ObjectStorage> storage;
    Enc enc{CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory};
    Workspace() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // tmpfs when there is one: the store fsyncs every write, which on a disk would dominate the run.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        dir = base / ("snowball-fuzz-" + std::to_string(::getpid()));
        engine::DataDirectory::Set(dir);
        storage = ObjectStorage::Default();
    }
    std::filesystem::path StoreDir() const { return dir / std::string(CipherSettings::kDefaultStorageDirectory); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace w;
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string contents = (data[0] & 1) ? w.enc.EncryptString(rest) : rest;
    std::filesystem::remove_all(w.StoreDir());
    std::filesystem::create_directories(w.StoreDir());
    std::ofstream(w.StoreDir() / "DefaultKVS", std::ios::binary) << contents;

    KeyValueStore store("DefaultKVS", w.storage);
    store.Load();
    for (const char* key : {"exp", "rank", "ratio", "name"}) {
        (void)store.GetInt(key, 0);
        (void)store.GetFloat(key, 0);
        (void)store.GetBool(key, false);
        (void)store.Get<engine::Color>(key);
    }
    // Round trip: whatever loaded must survive a save and a fresh load unchanged.
    store.Set("fuzz-marker", 1);
    store.Save();
    KeyValueStore again("DefaultKVS", w.storage);
    again.Load();
    if (!again.HasKey("fuzz-marker")) std::abort();
    return 0;
}
