// Kills the game's saving at random moments and checks what is left. A writer process claims the
// data folder the way the game does, then saves every stored kind over and over (the game's
// encrypted records UserData, SkinDataKey and AchievementDataKey, a plain preference, key/value
// stores), reporting each save once it returned;
// the harness SIGKILLs it after a random time, checks that every stored value decodes to the last
// confirmed save or the one in flight and to nothing else, and starts the next writer, whose claim
// must clear the temporary files the kill left. Exit status 0 when nothing was lost.
//
//   save_crash_harness --dir /tmp/crash --saves 10000 [--max-life-ms 40] [--seed 1]
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsFile.h"
#include "progression/SkinManager.h"
#include "progression/AchievementCatalogue.h"
#include "progression/UserDataManager.h"
#include "progression/SkinCatalogue.h"
#include "storage/CipherSettings.h"
#include "storage/Enc.h"
#include "storage/IOUtility.h"
#include "storage/KeyValueStore.h"

namespace {

// The save number n goes into each of the game's own records: UserData's TotalGames, the first
// selected skin and the first unlocked achievement ("s<n>", "a<n>"), with lists that grow and
// shrink with n so the file sizes vary.
std::string Numbered(char tag, int n) { return std::string(1, tag) + std::to_string(n); }
int NumberOf(const std::vector<std::string>& list, char tag) {
    return !list.empty() && list[0].size() > 1 && list[0][0] == tag ? std::atoi(list[0].c_str() + 1) : -1;
}

const std::vector<std::string> kRecords = {std::string(UserDataManager::UserDataKey), std::string(User::SkinCatalogue::SkinDataKey),
                                           std::string(User::AchievementCatalogue::AchievementDataKey)};
const std::vector<std::string> kStores = {"DefaultKVS", "SnowballSetting", std::string(SkinManager::SettingStore)};
constexpr const char* kPlainKey = "commented";

// "B <kind> <n>" before a save starts, "D <kind> <n>" once it returned: the harness then knows
// the save in flight when the kill came.
void Report(int fd, char what, const std::string& kind, int n) {
    std::string line = std::string(1, what) + " " + kind + " " + std::to_string(n) + "\n";
    (void)!::write(fd, line.data(), line.size());
}

[[noreturn]] void Writer(int report) {
    engine::Log::SetQuiet(true);
    if (!engine::DataDirectory::Claim().ok()) ::_exit(3);
    int orphans = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::DataDirectory::Get()))
        orphans += engine::AtomicFile::IsTemporary(entry.path().filename().string());
    Report(report, 'O', "orphans", orphans);
    // Carry on from what is stored, so the numbers only grow.
    int n = 0;
    if (auto stored = IOUtility::LoadEncryptedObject<UserData>(kRecords[0])) n = stored->TotalGames;
    for (;;) {
        ++n;
        for (std::size_t i = 0; i < kRecords.size(); ++i) {
            Report(report, 'B', kRecords[i], n);
            const std::size_t length = static_cast<std::size_t>(1 + n % 25);
            if (i == 0) {
                UserData r;
                r.TotalGames = n;
                r.totalWin = n / 2;
                IOUtility::SaveEncryptedObject(kRecords[i], r);
            } else if (i == 1) {
                User::SkinCatalogue::SkinData r{std::vector<std::string>(length, Numbered('s', n)), {Numbered('s', n)}};
                IOUtility::SaveEncryptedObject(kRecords[i], r);
            } else {
                User::AchievementData r{std::vector<std::string>(length, Numbered('a', n))};
                IOUtility::SaveEncryptedObject(kRecords[i], r);
            }
            Report(report, 'D', kRecords[i], n);
        }
        Report(report, 'B', kPlainKey, n);
        engine::Prefs::SetInt(kPlainKey, n);
        if (engine::Prefs::Save().ok()) Report(report, 'D', kPlainKey, n);
        for (const std::string& name : kStores) {
            KeyValueStore& store = KeyValueStore::Get(name);
            Report(report, 'B', name, n);
            store.SetMultiKeysScope([&] {
                store.Set("saves", n);
                store.Set("ratio", n / 7.0f);
                store.Set("name", std::string(static_cast<std::size_t>(n % 60), 'x'));
            });
            if (!store.IsDirty()) Report(report, 'D', name, n);
        }
    }
}

enum class Outcome { Old, New, Lost };

struct Tally {
    long kills = 0, saves = 0, checked = 0, old = 0, fresh = 0, lost = 0, orphansSeen = 0, orphansLeft = 0;
};

// The save number each stored value holds; -1 for a value that does not decode, 0 for none.
std::map<std::string, int> ReadStored(const std::filesystem::path& dir) {
    std::map<std::string, int> found;
    const Enc prefsCipher(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    auto prefsText = engine::AtomicFile::Read(dir / "prefs.json");
    engine::DecodedPrefs prefs = engine::DecodePrefs(prefsText.value_or("{}"));
    if (!prefs.isObject || !prefs.rejected.empty()) {
        for (const auto& k : kRecords) found[k] = -1;
        found[kPlainKey] = -1;
    } else {
        for (const std::string& key : kRecords) {
            auto it = prefs.values.find(prefsCipher.EncryptString(key));
            if (it == prefs.values.end()) continue;
            const auto* cipher = std::get_if<std::string>(&it->second);
            auto plain = cipher ? prefsCipher.DecryptString(*cipher) : std::nullopt;
            auto json = plain ? engine::RecordJson::Parse(*plain) : std::nullopt;
            using List = std::vector<std::string>;
            if (!json) found[key] = -1;
            else if (key == kRecords[0]) found[key] = engine::RecordJson::Get(*json, "TotalGames", -1);
            else if (key == kRecords[1]) found[key] = NumberOf(engine::RecordJson::Get(*json, "Selected", List{}), 's');
            else found[key] = NumberOf(engine::RecordJson::Get(*json, "UnlockedAchievementKeys", List{}), 'a');
        }
        if (auto it = prefs.values.find(kPlainKey); it != prefs.values.end())
            found[kPlainKey] = std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : -1;
    }
    const Enc storeCipher(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    for (const std::string& name : kStores) {
        auto text = engine::AtomicFile::Read(dir / std::string(CipherSettings::kDefaultStorageDirectory) / name);
        if (!text) continue;
        auto plain = storeCipher.DecryptString(*text);
        auto json = plain ? engine::RecordJson::Parse(*plain) : std::nullopt;
        auto keys = json ? engine::RecordJson::Get(*json, "keys", std::vector<std::string>{}) : std::vector<std::string>{};
        auto values = json ? engine::RecordJson::Get(*json, "values", std::vector<std::string>{}) : std::vector<std::string>{};
        found[name] = -1;
        for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
            if (keys[i] == "saves") found[name] = std::atoi(values[i].c_str());
    }
    return found;
}

int CountTemporaries(const std::filesystem::path& dir) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
        count += engine::AtomicFile::IsTemporary(entry.path().filename().string());
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Kills the game's saving at random moments and checks that no confirmed save is lost."};
    std::string dir;
    long saves = 10000;
    int maxLifeMs = 40;
    unsigned seed = 1;
    cli.add_option("--dir", dir, "Data folder to use (emptied first)")->required();
    cli.add_option("--saves", saves, "Stop once this many saves were confirmed")->check(CLI::Range(1L, 100000000L));
    cli.add_option("--max-life-ms", maxLifeMs, "Longest time a writer lives before it is killed")->check(CLI::Range(1, 60000));
    cli.add_option("--seed", seed, "Seed of the kill times");
    CLI11_PARSE(cli, argc, argv);

    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::DataDirectory::Set(dir);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> life(0, maxLifeMs * 1000);
    std::map<std::string, int> confirmed;
    Tally tally;

    while (tally.saves < saves) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 2;
        pid_t writer = ::fork();
        if (writer == 0) {
            ::close(pipeFds[0]);
            Writer(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(life(random)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        ++tally.kills;
        std::string reports;
        char buffer[65536];
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
        std::istringstream lines(reports);
        std::map<std::string, int> inFlight;
        std::string what, kind;
        int n = 0;
        while (lines >> what >> kind >> n) {
            if (what == "O") tally.orphansLeft += n;
            if (what == "B") inFlight[kind] = n;
            if (what == "D") {
                confirmed[kind] = n;
                inFlight.erase(kind);
                ++tally.saves;
            }
        }
        tally.orphansSeen += CountTemporaries(dir);
        for (const auto& [key, stored] : ReadStored(dir)) {
            const int last = confirmed.count(key) ? confirmed[key] : 0;
            const int pending = inFlight.count(key) ? inFlight[key] : -2;
            Outcome outcome = stored == last ? Outcome::Old : stored == pending ? Outcome::New : Outcome::Lost;
            ++tally.checked;
            if (outcome == Outcome::Old) ++tally.old;
            if (outcome == Outcome::New) ++tally.fresh;
            if (outcome == Outcome::Lost) {
                ++tally.lost;
                std::fprintf(stderr, "lost: %s holds save %d, last confirmed %d, in flight %d (kill %ld)\n", key.c_str(),
                             stored, last, pending, tally.kills);
            }
            if (outcome == Outcome::New) confirmed[key] = stored;  // the write in flight landed
        }
    }
    // The next start clears what the last kill left.
    pid_t last = ::fork();
    if (last == 0) ::_exit(engine::DataDirectory::Claim().ok() ? 0 : 3);
    ::waitpid(last, nullptr, 0);
    const int leftAtEnd = CountTemporaries(dir);
    tally.orphansLeft += leftAtEnd;
    std::printf("kills %ld, confirmed saves %ld, stored values checked %ld: old %ld, new %ld, lost %ld; "
                "temporary files seen after kills %ld, left after the next start %ld\n",
                tally.kills, tally.saves, tally.checked, tally.old, tally.fresh, tally.lost, tally.orphansSeen,
                tally.orphansLeft);
    return tally.lost == 0 && tally.orphansLeft == 0 ? 0 : 1;
}
