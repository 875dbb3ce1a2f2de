#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/bridge/JsonLinesAnalytics.h"
#include "engine/bridge/RumbleVibrator.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "tests/support/TempDir.h"

namespace {

using engine::bridge::JsonLinesAnalytics;
using engine::bridge::RumbleVibrator;

std::vector<engine::Json> ReadLines(const std::filesystem::path& file) {
    std::vector<engine::Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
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
    EXPECT_EQ(std::stoi(older.back()["parameters"]["i"].get<std::string>()) + 1, std::stoi(current.front()["parameters"]["i"].get<std::string>()));
}

TEST(JsonLinesAnalytics, AFileLeftByAnEarlierRunCountsTowardsItsSize) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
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

struct PatternCase {
    std::vector<std::int64_t> pattern;
    std::vector<RumbleVibrator::Pulse> pulses;
};

class RumblePattern : public testing::TestWithParam<PatternCase> {};

TEST_P(RumblePattern, BecomesPulsesAtTheirOffsets) { EXPECT_EQ(RumbleVibrator::PulsesOf(GetParam().pattern), GetParam().pulses); }

INSTANTIATE_TEST_SUITE_P(Rumble, RumblePattern,
                         testing::Values(PatternCase{{0, 15, 60, 15}, {{0, 15}, {75, 15}}},
                                         PatternCase{{0, 15, 120, 15}, {{0, 15}, {135, 15}}},
                                         PatternCase{{0, 15, 50, 15, 50, 20}, {{0, 15}, {65, 15}, {130, 20}}},
                                         PatternCase{{100}, {}}, PatternCase{{}, {}}, PatternCase{{10, 0, 5, 7}, {{15, 7}}}));

TEST(Rumble, PlaysEachPulseOnTheMotorInOrderAndDoesNothingWithoutAController) {
    std::mutex mutex;
    std::vector<std::int64_t> lengths;
    std::atomic<bool> connected{true};
    RumbleVibrator vibrator([&](std::int64_t ms) {
        if (!connected) return false;
        std::lock_guard lock(mutex);
        lengths.push_back(ms);
        return true;
    });
    vibrator.vibrate(std::vector<std::int64_t>{0, 15, 50, 15, 50, 20}, -1);
    vibrator.vibrate(40);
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
    std::lock_guard lock(mutex);
    EXPECT_EQ(lengths.size(), 4u);
}

}  // namespace
