/*
 * Drives an analytics file writer and a controller vibrator through their public calls and checks
 * what reaches the disk or the motor callback. The analytics cases queue events inside a nested
 * scope, let the destructor finish the writing and then read the file back; reading earlier would
 * race with the writer. SmallDisk mounts a tmpfs over the temporary folder so that two cases can
 * run out of space, and they skip where mounting is refused.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/bridge/JsonLinesAnalytics.h"
#include "engine/bridge/RumbleVibrator.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/SavingSwitch.h"
#include "tests/support/TempDir.h"

namespace {

using engine::bridge::JsonLinesAnalytics;
using engine::bridge::RumbleVibrator;

// Every line of the file as it is.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line that does not parse fails the test but is left out, so the result can be shorter than the
// file and later indexes shift.
std::vector<engine::Json> ReadLines(const std::filesystem::path& file) {
    std::vector<engine::Json> lines;
    for (const std::string& line : Lines(file)) {
        auto parsed = engine::RecordJson::Parse(line);
        EXPECT_TRUE(parsed) << line;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

TEST(JsonLinesAnalytics, WritesOneLinePerEventOffTheCallersThread) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    {
        JsonLinesAnalytics analytics(dir.path());
        analytics.onEvent("EnterGame", "", {});
        analytics.onEvent("DUInterstitial_Show", "Standard", {{"position", "Roulette"}, {"quote", "a\"b"}});
    }  // the writer finishes what is queued
    const auto lines = ReadLines(dir / JsonLinesAnalytics::FileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "EnterGame");
    EXPECT_EQ(lines[0]["label"], "");
    EXPECT_TRUE(lines[0]["parameters"].empty());
    EXPECT_GT(lines[0]["time"].get<std::int64_t>(), 1'700'000'000'000);
    EXPECT_EQ(lines[1]["label"], "Standard");
    EXPECT_EQ(lines[1]["parameters"]["position"], "Roulette");
    EXPECT_EQ(lines[1]["parameters"]["quote"], "a\"b");
}

TEST(JsonLinesAnalytics, RotatesAtItsSizeAndKeepsABoundedNumberOfOldFiles) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    engine::bridge::JsonLinesSettings settings;
    // An event line holds four keys and their values, well over 20 bytes, so 60 events cannot fit
    // in the 3 x 400 = 1200 bytes that the current file and two old ones may take, and the oldest
    // must go.
    settings.maxFileBytes = 400;
    settings.keptFiles = 2;
    {
        JsonLinesAnalytics analytics(dir.path(), settings);
        for (int i = 0; i < 60; ++i) analytics.onEvent("Event" + std::to_string(i), "L", {{"i", std::to_string(i)}});
    }
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"analytics.1.jsonl", "analytics.2.jsonl", "analytics.jsonl"}));
    for (const char* f : {"analytics.jsonl", "analytics.1.jsonl", "analytics.2.jsonl"})
        EXPECT_LE(std::filesystem::file_size(dir / f), settings.maxFileBytes) << f;
    // The newest events are in the current file, the last one last.
    const auto current = ReadLines(dir / JsonLinesAnalytics::FileName);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["name"], "Event59");
    const auto older = ReadLines(dir / "analytics.1.jsonl");
    ASSERT_FALSE(older.empty());
    // The newest old file ends one event before the current file begins, so rotation neither loses
    // nor repeats an event at that seam.
    EXPECT_EQ(std::stoi(older.back()["parameters"]["i"].get<std::string>()) + 1, std::stoi(current.front()["parameters"]["i"].get<std::string>()));
}

TEST(JsonLinesAnalytics, AFileLeftByAnEarlierRunCountsTowardsItsSize) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    // 390 characters and the newline make 391 bytes, which leaves 9 below the limit of 400. No
    // event line fits in that, so the first event must rotate the file.
    dir.Write(JsonLinesAnalytics::FileName, std::string(390, 'x') + "\n");
    engine::bridge::JsonLinesSettings settings;
    settings.maxFileBytes = 400;
    { JsonLinesAnalytics(dir.path(), settings).onEvent("E", "", {}); }
    EXPECT_EQ(dir.Read("analytics.1.jsonl").size(), 391u);
    EXPECT_EQ(ReadLines(dir / JsonLinesAnalytics::FileName).size(), 1u);
}

TEST(JsonLinesAnalytics, DropsAndCountsEventsBeyondTheQueuesBound) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    engine::bridge::JsonLinesSettings settings;
    settings.maxPendingEvents = 1;
    settings.maxFileBytes = std::uintmax_t{1} << 30;  // one file, whatever gets through
    std::uint64_t dropped = 0;
    {
        JsonLinesAnalytics analytics(dir.path(), settings);
        for (int i = 0; i < 20000; ++i) analytics.onEvent("E", "", {});
        dropped = analytics.droppedEvents();
    }
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(ReadLines(dir / JsonLinesAnalytics::FileName).size() + dropped, 20000u);
}

// The pattern alternates waits and pulse lengths, starting with a wait; an expected pulse is its
// offset from the start and its length.
struct PatternCase {
    std::vector<std::int64_t> pattern;
    std::vector<RumbleVibrator::Pulse> pulses;
};

class RumblePattern : public testing::TestWithParam<PatternCase> {};

TEST_P(RumblePattern, BecomesPulsesAtTheirOffsets) { EXPECT_EQ(RumbleVibrator::PulsesOf(GetParam().pattern), GetParam().pulses); }

// An offset is the sum of the entries before the pulse: in 0, 15, 60, 15 the second starts at 0 +
// 15 + 60 = 75. A lone wait gives no pulse, and a pulse of length zero is skipped while the waits
// around it add up: 10, 0, 5, 7 gives one pulse at 15 lasting 7.
INSTANTIATE_TEST_SUITE_P(Rumble, RumblePattern,
                         testing::Values(PatternCase{{0, 15, 60, 15}, {{0, 15}, {75, 15}}},
                                         PatternCase{{0, 15, 120, 15}, {{0, 15}, {135, 15}}},
                                         PatternCase{{0, 15, 50, 15, 50, 20}, {{0, 15}, {65, 15}, {130, 20}}},
                                         PatternCase{{100}, {}}, PatternCase{{}, {}}, PatternCase{{10, 0, 5, 7}, {{15, 7}}}));

TEST(Rumble, PlaysEachPulseOnTheMotorInOrderAndDoesNothingWithoutAController) {
    std::mutex mutex;
    std::vector<std::int64_t> lengths;
    std::atomic<bool> connected{true};
    // The callback returns false when there is no controller. It captures locals by reference, so
    // they are declared before the vibrator and outlive it.
    RumbleVibrator vibrator([&](std::int64_t ms) {
        if (!connected) return false;
        std::lock_guard lock(mutex);
        lengths.push_back(ms);
        return true;
    });
    vibrator.vibrate(std::vector<std::int64_t>{0, 15, 50, 15, 50, 20}, -1);
    // Joins the pattern already queued instead of replacing it. Both start at 0 ms, so 40 comes
    // right after the first 15.
    vibrator.vibrate(40);
    // Polls rather than sleeping a fixed time, so a slow machine only takes longer; the 30 seconds
    // just bound a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (lengths.size() >= 4) break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(lengths, (std::vector<std::int64_t>{15, 40, 15, 20}));  // by due time: 0, 0, 65, 130 ms
    }
    connected = false;
    vibrator.vibrate(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Declared after the vibrator, so it is released before the vibrator's destructor runs and a
    // callback waiting for the mutex is not held up.
    std::lock_guard lock(mutex);
    EXPECT_EQ(lengths.size(), 4u);
}

// The analytics file beside the saves: it yields to them on a nearly full disk, never leaves half a
// line, closes a torn line of an earlier run, follows no link and stays out of a folder whose
// saving is off.
using engine::bridge::JsonLinesSettings;

// Whether every line is a JSON object of its own.
bool AllJson(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        auto parsed = engine::RecordJson::Parse(line);
        if (!parsed || !parsed->is_object()) return false;
    }
    return true;
}

// A small file system of its own, so that the disk can really be filled; unmounted at the end.
class SmallDisk {
public:
    // Declare it after the TempDir it covers, so that the unmount comes before the folder is
    // removed. Mounting needs privileges; on failure mounted() stays false and why() holds the
    // system's reason.
    explicit SmallDisk(const std::filesystem::path& at, std::size_t bytes) : at_(at) {
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::uintmax_t Free() const {
        // Zeroed first, so a failing statvfs reads as no free space, which also ends the loop in
        // FillUpTo.
        struct statvfs disk {};
        ::statvfs(at_.c_str(), &disk);
        return std::uintmax_t{disk.f_bavail} * disk.f_frsize;
    }
    // Leaves about `bytes` free.
    void FillUpTo(std::uintmax_t bytes) const {
        // Writes 4096-byte blocks while more than one block above the target is free, so up to
        // about one block more than asked remains. Each block is flushed, or Free() might not see
        // it yet. A failed write ends the loop early.
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (Free() > bytes + block.size() && filler.write(block.data(), block.size())) filler.flush();
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
    std::string why_;
};

TEST(AnalyticsFile, OnANearlyFullDiskTheSavesGetTheRoomAndTheEventsAreCounted) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    SmallDisk disk(dir.path(), 1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.why() << ")";
    // Some 48 KiB free less the 32 KiB reserve leaves roughly 16 KiB, while 400 events with 100
    // characters of padding need over 40000 bytes, so some must be turned away.
    disk.FillUpTo(48 << 10);
    JsonLinesSettings settings;
    settings.reservedBytes = 32 << 10;
    engine::LogCapture log;
    {
        JsonLinesAnalytics analytics(dir.path(), settings);
        for (int i = 0; i < 400; ++i) analytics.onEvent("Event", "label", {{"padding", std::string(100, 'p')}});
    }
    // The events stopped while the reserve was still free: a save of that size fits.
    EXPECT_GE(disk.Free(), settings.reservedBytes - 4096);
    // The check above allows one block below the reserve: 32768 - 4096 = 28672 bytes, still more
    // than the 24576 of this save.
    EXPECT_TRUE(engine::AtomicFile::Write(dir / "prefs.json", std::string(24 << 10, 's')).ok());
    const auto lines = Lines(dir / JsonLinesAnalytics::FileName);
    EXPECT_LT(lines.size(), 400u);
    EXPECT_TRUE(AllJson(lines));
    EXPECT_TRUE(log.Contains("saves need the room"));
    EXPECT_TRUE(log.Contains(std::to_string(400 - lines.size()) + " event(s) were not written"));
}

TEST(AnalyticsFile, AWriteThatFailsOnAFullDiskLeavesNoHalfLine) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    SmallDisk disk(dir.path(), 256 << 10);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.why() << ")";
    disk.FillUpTo(8 << 10);
    JsonLinesSettings settings;
    settings.reservedBytes = 0;  // no reserve: the disk itself refuses
    {
        JsonLinesAnalytics analytics(dir.path(), settings);
        for (int i = 0; i < 200; ++i) analytics.onEvent("Event", "label", {{"padding", std::string(300, 'p')}});
    }
    const std::string text = dir.Read(JsonLinesAnalytics::FileName);
    ASSERT_FALSE(text.empty());
    // Checked on the raw text, because reading by lines would hide a missing newline; back() on an
    // empty string is undefined, hence the ASSERT above.
    EXPECT_EQ(text.back(), '\n') << "the last line is whole";
    EXPECT_TRUE(AllJson(Lines(dir / JsonLinesAnalytics::FileName)));
}

TEST(AnalyticsFile, ATornLastLineIsClosedBeforeTheNextEvent) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    dir.Write(JsonLinesAnalytics::FileName, "{\"time\":1,\"name\":\"Whole\"}\n{\"time\":2,\"na");
    { JsonLinesAnalytics(dir.path()).onEvent("Next", "", {}); }
    const auto lines = Lines(dir / JsonLinesAnalytics::FileName);
    // The whole line, the torn one and the new event. Appending straight to the torn text would
    // give only two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"time\":2,\"na") << "the torn line stands alone";
    auto next = engine::RecordJson::Parse(lines[2]);
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["name"], "Next");
}

TEST(AnalyticsFile, ALinkInItsPlaceIsNotWrittenThrough) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    dir.Write("target", "kept\n");
    std::filesystem::create_symlink(dir / "target", dir / JsonLinesAnalytics::FileName);
    engine::LogCapture log;
    {
        JsonLinesAnalytics analytics(dir.path());
        analytics.onEvent("E", "", {});
        analytics.onEvent("F", "", {});
    }
    EXPECT_TRUE(log.Contains("2 event(s) were not written")) << "counted, not glued to the link's target";
    EXPECT_EQ(dir.Read("target"), "kept\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / JsonLinesAnalytics::FileName));
}

TEST(AnalyticsFile, NothingIsWrittenWhileSavingIsOff) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    engine::SavingSwitch::TurnOff(dir.path(), "the lock cannot be taken");
    { JsonLinesAnalytics(dir.path()).onEvent("E", "", {}); }
    // The switch is static state, so it goes back on before the next test, and only after the
    // writer above is gone, so that no queued event can slip out.
    engine::SavingSwitch::TurnOn();
    EXPECT_FALSE(std::filesystem::exists(dir / JsonLinesAnalytics::FileName));
}

}  // namespace
