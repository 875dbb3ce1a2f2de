// The analytics file beside the saves: it yields to them on a nearly full disk, never leaves half a
// line, closes a torn line of an earlier run, follows no link and stays out of a folder whose
// saving is off.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/bridge/JsonLinesAnalytics.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/SavingSwitch.h"
#include "tests/support/TempDir.h"

namespace {

using engine::bridge::JsonLinesAnalytics;
using engine::bridge::JsonLinesSettings;

// Every line of the file, and whether each is a JSON object of its own.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    // A last line without a line break is returned too, so a torn line shows up here as a line of
    // its own.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
// An empty list passes, so this alone does not prove that anything was written. Valid JSON that is
// not an object, such as a bare number, is refused.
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
    explicit SmallDisk(const std::filesystem::path& at, std::size_t bytes) : at_(at) {
        const std::string options = "size=" + std::to_string(bytes);
        // Mounting usually needs privileges; a failure is kept as text so that the test can skip
        // with the reason.
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallDisk() {
        // Detaching works even if a file on the disk is still open.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::uintmax_t Free() const {
        struct statvfs disk {};
        ::statvfs(at_.c_str(), &disk);
        // Counts the blocks open to ordinary users, in units of the fragment size.
        return std::uintmax_t{disk.f_bavail} * disk.f_frsize;
    }
    // Leaves about `bytes` free.
    void FillUpTo(std::uintmax_t bytes) const {
        // Each block is flushed because Free sees only what has reached the file system. The loop
        // ends once no more than `bytes` plus one block of 4096 is free, and the filler file stays
        // to hold the space.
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
    // Declared after the folder, so it is unmounted before the folder is removed.
    SmallDisk disk(dir.path(), 1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here (" << disk.why() << ")";
    // Leaves 48 to 52 KiB, of which 32 KiB are reserved below. The 400 events carry 40000 bytes of
    // padding alone, so they cannot all fit in the rest.
    disk.FillUpTo(48 << 10);
    JsonLinesSettings settings;
    settings.reservedBytes = 32 << 10;
    engine::LogCapture log;
    {
        // The inner scope destroys the writer first, so the checks see the file and the log in
        // their final state.
        JsonLinesAnalytics analytics(dir.path(), settings);
        for (int i = 0; i < 400; ++i) analytics.onEvent("Event", "label", {{"padding", std::string(100, 'p')}});
    }
    // The events stopped while the reserve was still free: a save of that size fits.
    EXPECT_GE(disk.Free(), settings.reservedBytes - 4096);
    EXPECT_TRUE(engine::AtomicFile::Write(dir / "prefs.json", std::string(24 << 10, 's')).ok());
    const auto lines = Lines(dir / JsonLinesAnalytics::FileName);
    EXPECT_LT(lines.size(), 400u);
    EXPECT_TRUE(AllJson(lines));
    EXPECT_TRUE(log.Contains("saves need the room"));
    // Lines and reported losses must add up to 400, so no event disappears uncounted.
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
        // The padding alone comes to 60000 bytes against roughly 8 to 12 KiB free, so some write
        // is bound to fail partway through the run.
        for (int i = 0; i < 200; ++i) analytics.onEvent("Event", "label", {{"padding", std::string(300, 'p')}});
    }
    // Read as raw text because splitting into lines would hide whether the final line break is
    // there.
    const std::string text = dir.Read(JsonLinesAnalytics::FileName);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the last line is whole";
    EXPECT_TRUE(AllJson(Lines(dir / JsonLinesAnalytics::FileName)));
}

TEST(AnalyticsFile, ATornLastLineIsClosedBeforeTheNextEvent) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    // The second line breaks off inside a key and has no line break, as after a run that was cut
    // short.
    dir.Write(JsonLinesAnalytics::FileName, "{\"time\":1,\"name\":\"Whole\"}\n{\"time\":2,\"na");
    { JsonLinesAnalytics(dir.path()).onEvent("Next", "", {}); }
    const auto lines = Lines(dir / JsonLinesAnalytics::FileName);
    // The whole line, the torn one and the new event. Without a line break added first, the new
    // event would be glued to the torn text and neither could be parsed.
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
    // The target keeps its content and the link is still a link, so it was neither followed nor
    // replaced by a regular file.
    EXPECT_EQ(dir.Read("target"), "kept\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / JsonLinesAnalytics::FileName));
}

TEST(AnalyticsFile, NothingIsWrittenWhileSavingIsOff) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    engine::SavingSwitch::TurnOff(dir.path(), "the lock cannot be taken");
    { JsonLinesAnalytics(dir.path()).onEvent("E", "", {}); }
    // The switch is shared by the whole process, so it is turned back on before the check and
    // later tests can save again.
    engine::SavingSwitch::TurnOn();
    // Not even an empty file may appear in the folder.
    EXPECT_FALSE(std::filesystem::exists(dir / JsonLinesAnalytics::FileName));
}

}  // namespace
