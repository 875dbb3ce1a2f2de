// Storage costs: encrypting and decrypting a typical store record (twenty keys), the record JSON and
// cipher work of one AutoSave change, and the whole change with its atomic write and fsync.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/prefs/DataDirectory.h"
#include "storage/CipherSettings.h"
#include "storage/Enc.h"
#include "storage/KeyValueStore.h"
#include "storage/StorageReset.h"

namespace {

void Fill(KeyValueStore& kvs) {
    kvs.SetMultiKeysScope([&] {
        for (int i = 0; i < 20; ++i) kvs.Set("achievement_counter_" + std::to_string(i), i * 137);
    });
}

// Builds the JSON by hand as two parallel arrays matched by index, with the numbers written as
// strings: entry 3 pairs "achievement_counter_3" with "411".
std::string TypicalRecord() {
    std::string json = R"({"keys":[)";
    for (int i = 0; i < 20; ++i) json += (i ? "," : "") + ("\"achievement_counter_" + std::to_string(i) + "\"");
    json += R"(],"values":[)";
    for (int i = 0; i < 20; ++i) json += (i ? "," : "") + ("\"" + std::to_string(i * 137) + "\"");
    return json + "]}";
}

void BM_EncryptRecord(benchmark::State& state) {
    // Built before the loop, so the key derivation that BM_CipherSetup measures is not included
    // here.
    Enc enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    const std::string record = TypicalRecord();
    for (auto _ : state) benchmark::DoNotOptimize(enc.EncryptString(record));
    // Throughput is given in bytes of plain text, not of the longer encrypted result.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * record.size()));
}
BENCHMARK(BM_EncryptRecord);

void BM_DecryptRecord(benchmark::State& state) {
    Enc enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    // Encrypted once by the same instance, so the loop times decryption alone.
    const std::string cipher = enc.EncryptString(TypicalRecord());
    for (auto _ : state) benchmark::DoNotOptimize(enc.DecryptString(cipher));
}
BENCHMARK(BM_DecryptRecord);

// Holds the same keys and values as TypicalRecord, but as a record that RecordJson serialises
// through Fields.
struct SerialisedStore {
    std::vector<std::string> keys, values;
    template <class V>
    void Fields(V& v) {
        v("keys", keys)("values", values);
    }
};

void BM_WriteAndEncryptRecord(benchmark::State& state) {
    // What an AutoSave change costs before the file system: record JSON, cipher, Base64.
    Enc enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    SerialisedStore store;
    for (int i = 0; i < 20; ++i) {
        store.keys.push_back("achievement_counter_" + std::to_string(i));
        store.values.push_back(std::to_string(i * 137));
    }
    // The store is filled beforehand; each pass repeats both the JSON writing and the encryption.
    for (auto _ : state) benchmark::DoNotOptimize(enc.EncryptString(engine::RecordJson::Write(store)));
}
BENCHMARK(BM_WriteAndEncryptRecord);

void BM_CipherSetup(benchmark::State& state) {
    // PBKDF2 with 1000 iterations, paid once per cipher instance.
    for (auto _ : state) benchmark::DoNotOptimize(Enc(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt));
}
BENCHMARK(BM_CipherSetup);

// Gives each run an empty store directory. The process id in its name keeps simultaneous benchmark
// processes apart.
class StoreFixture : public benchmark::Fixture {
public:
    // The library may run a benchmark several times while it settles the iteration count, and
    // calls this before each run, so it must be repeatable. The directory is chosen before the
    // storage state is reset.
    void SetUp(benchmark::State&) override {
        dir = std::filesystem::temp_directory_path() / ("snowball-bench-" + std::to_string(::getpid()));
        engine::DataDirectory::Set(dir);
        ResetStorageState();
    }
    void TearDown(benchmark::State&) override {
        // Storage state is reset before its directory is deleted, the reverse of the set-up.
        ResetStorageState();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

BENCHMARK_F(StoreFixture, AutoSaveSetOfTwentyKeyStore)(benchmark::State& state) {
    KeyValueStore& kvs = KeyValueStore::Get("Bench");
    // Brings the store to twenty keys outside the timed loop.
    Fill(kvs);
    int i = 0;
    // The counter makes every value differ from the one before, so each pass is a real change to
    // an existing key and the record keeps its twenty keys.
    for (auto _ : state) kvs.Set("achievement_counter_3", ++i);
}

}  // namespace

BENCHMARK_MAIN();
