// The file layer under faults: unreadable files are never written over, odd preference entries
// cost only themselves, interrupted writes leave nothing behind after the next start, new folders
// are made durable, and one process at a time owns the data directory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/FileFaults.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SavingSwitch.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

// Fails every operation `op` on a path whose file name is `name` with `err`.
FileFaults::Hook FailOn(FileOp op, std::string name, int err) {
    // The closure holds its own copies of the arguments, so it stays valid after this function
    // returns. Only the last path component is compared, so "Store/f" and "f" both match the name
    // "f". A result of 0 lets the operation go ahead, and any other value is the errno it fails
    // with.
    return [op, name = std::move(name), err](FileOp o, const std::filesystem::path& p) {
        return o == op && p.filename() == name ? err : 0;
    };
}

// rfind with position 0 can match only at the start, which makes it a prefix test:
// "prefs.json.corrupt-1" is found, "prefs.json" itself is not.
std::vector<std::string> AsideFiles(const TempDir& dir, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& f : dir.List())
        if (f.rfind(name + ".corrupt-", 0) == 0) found.push_back(f);
    return found;
}

struct UnreadableCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // hold only characters GoogleTest accepts there.
    const char* name;
    int err;
};

class UnreadablePrefs : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadablePrefs, AreNeverWrittenOverAndSaySo) {
    const std::string original = R"({"userLabel":"B","records":"precious"})";
    TempDir dir;
    dir.Write("prefs.json", original);
    LogCapture log;
    // The fault is set before the directory is taken into use and lasts to the end of the test, so
    // both loading and saving run under it.
    FileFaults::Scope fault(FailOn(FileOp::Read, "prefs.json", GetParam().err));
    dir.UseAsDataDirectory();
    EXPECT_EQ(Prefs::GetString("userLabel", "none"), "none") << "the game runs on defaults";
    Prefs::SetString("userLabel", "A");
    EXPECT_EQ(Prefs::GetString("userLabel"), "A") << "changes are kept in memory";
    // Memory now holds just the new label. Writing that out would replace the "records" entry that
    // could not be read, so the save has to fail.
    FileWriteResult saved = Prefs::Save();
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(dir.Read("prefs.json"), original);
    // An exact listing also rules out a leftover temporary file and a ".corrupt-" copy.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(log.Contains("prefs.json")) << "a clear error names the file";
    EXPECT_TRUE(log.Contains("not saved"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePrefs,
                         testing::Values(UnreadableCase{"PermissionDenied", EACCES}, UnreadableCase{"IoError", EIO}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnreadablePrefs, ADirectoryInThePlaceOfTheFileIsLeftAlone) {
    TempDir dir;
    // No fault is injected here: a real directory stands where the file belongs, and the folder
    // inside it makes it non-empty, so its loss would show.
    std::filesystem::create_directories(dir / "prefs.json/inside");
    dir.UseAsDataDirectory();
    Prefs::SetInt("soundOn", 1);
    EXPECT_FALSE(Prefs::Save().ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json/inside"));
}

struct OddEntry {
    const char* name;
    const char* json;
};

class OddPreference : public testing::TestWithParam<OddEntry> {};

TEST_P(OddPreference, CostsOnlyItselfAndTheFileIsCopiedAside) {
    // The odd entry sits between good ones, so a loader that stops at it would lose "soundOn" and
    // "records". The Float case gives {"userLabel":"B","odd":1.5,"soundOn":1,"records":"cipher"}.
    const std::string original =
        std::string(R"({"userLabel":"B","odd":)") + GetParam().json + R"(,"soundOn":1,"records":"cipher"})";
    TempDir dir;
    dir.Write("prefs.json", original);
    LogCapture log;
    dir.UseAsDataDirectory();
    EXPECT_EQ(Prefs::GetString("userLabel"), "B");
    EXPECT_EQ(Prefs::GetInt("soundOn", 0), 1);
    EXPECT_EQ(Prefs::GetString("records"), "cipher");
    EXPECT_FALSE(Prefs::HasKey("odd"));
    EXPECT_TRUE(log.Contains("odd")) << "the log names the dropped entry";
    auto aside = AsideFiles(dir, "prefs.json");
    // This has to be an ASSERT, because aside[0] is read next and would be out of range on an
    // empty list.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(dir.Read(aside[0]), original) << "the original bytes survive";
    Prefs::SetInt("commented", 1);
    ASSERT_TRUE(Prefs::Save().ok());
    // The saved text has its keys in alphabetical order and no spaces, whatever order the input
    // had. The odd entry is gone from it and survives in the copy set aside.
    EXPECT_EQ(dir.Read("prefs.json"), R"({"commented":1,"records":"cipher","soundOn":1,"userLabel":"B"})");
}

INSTANTIATE_TEST_SUITE_P(Cases, OddPreference,
                         testing::Values(OddEntry{"Bool", "true"}, OddEntry{"Float", "1.5"}, OddEntry{"Object", R"({"a":1})"},
                                         OddEntry{"Array", "[1,2]"}, OddEntry{"Null", "null"},
                                         OddEntry{"TooLarge", "99999999999"}, OddEntry{"TooSmall", "-2147483649"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteFault {
    const char* name;
    FileOp op;
    int err;
};

class FailedWrite : public testing::TestWithParam<WriteFault> {};

TEST_P(FailedWrite, KeepsTheOldContentsAndLeavesNoTemporaryFile) {
    TempDir dir;
    // Written before the fault is set, so there are old contents to lose.
    ASSERT_TRUE(AtomicFile::Write(dir / "f", "old").ok());
    // The hook ignores the path, because the operations on the temporary file carry a name other
    // than "f".
    FileFaults::Scope fault([&](FileOp op, const std::filesystem::path&) { return op == GetParam().op ? GetParam().err : 0; });
    FileWriteResult result = AtomicFile::Write(dir / "f", "new");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(std::strerror(GetParam().err)), std::string::npos) << result.error;
    EXPECT_EQ(dir.Read("f"), "old");
    // Holds for each stage at which the write is broken off, including a refused rename, when the
    // new contents have already been written to the temporary file.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"f"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         testing::Values(WriteFault{"FullDisk", FileOp::Write, ENOSPC},
                                         WriteFault{"ReadOnlyFolder", FileOp::Create, EROFS},
                                         WriteFault{"SyncFails", FileOp::Sync, EIO},
                                         WriteFault{"RenameRefused", FileOp::Rename, EACCES}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, ReadTellsAMissingFileFromAnUnreadableOne) {
    TempDir dir;
    dir.Write("f", "x");
    EXPECT_EQ(AtomicFile::Load(dir / "absent").status, FileReadResult::Status::Missing);
    EXPECT_EQ(AtomicFile::Load(dir / "f").text, "x");
    // A directory exists but can't be read as a file, so it must count as Unreadable. Taking it
    // for Missing would let a caller start afresh over something that is there.
    std::filesystem::create_directories(dir / "d");
    EXPECT_EQ(AtomicFile::Load(dir / "d").status, FileReadResult::Status::Unreadable);
    FileFaults::Scope fault(FailOn(FileOp::Read, "f", EIO));
    FileReadResult failed = AtomicFile::Load(dir / "f");
    EXPECT_EQ(failed.status, FileReadResult::Status::Unreadable);
    EXPECT_NE(failed.error.find("Input/output error"), std::string::npos) << failed.error;
}

TEST(DataDirectoryClaim, RemovesTheTemporaryFilesOfInterruptedWritesAndNothingElse) {
    TempDir dir;
    // The suffix is ".tmp-", a number, "-" and another number. Both the data directory and its
    // Store folder are swept.
    const std::vector<std::string> orphans = {"prefs.json.tmp-123-0", "Store/DefaultKVS.tmp-99-17", "Store/UserData.tmp-1-2"};
    // Near misses: "notes.tmp-x" has no numbers and "a.tmp-1-" lacks the second one, so both count
    // as somebody's data and must stay.
    const std::vector<std::string> keep = {"prefs.json", "Store/DefaultKVS", "Store/notes.tmp-x", "Store/a.tmp-1-"};
    for (const auto& f : orphans) dir.Write(f, "");
    for (const auto& f : keep) dir.Write(f, "data");
    LogCapture log;
    dir.UseAsDataDirectory();
    ASSERT_TRUE(DataDirectory::Claim().ok());
    for (const auto& f : orphans) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
    for (const auto& f : keep) EXPECT_EQ(dir.Read(f), "data") << f;
    EXPECT_TRUE(log.Contains("removed 3 temporary file(s)"));
}

TEST(AtomicFile, NewFoldersAreSyncedIntoTheirParents) {
    TempDir base;
    std::vector<std::filesystem::path> synced;
    // This hook just records the synced paths; returning 0 lets each operation run as usual.
    FileFaults::Scope watch([&](FileOp op, const std::filesystem::path& p) {
        if (op == FileOp::SyncDirectory) synced.push_back(p);
        return 0;
    });
    // Set returns the previous directory, which is put back below so that later tests don't use a
    // folder that is gone with base.
    std::filesystem::path before = DataDirectory::Set(base / "a/b");
    Prefs::SetInt("soundOn", 1);
    ASSERT_TRUE(Prefs::Save().ok());
    DataDirectory::Set(before);
    // A set, since neither the order of the syncs nor a repeated one matters here.
    const std::set<std::filesystem::path> seen(synced.begin(), synced.end());
    // A new folder's name is stored in its parent, so syncing the folder alone would not keep it
    // through a power cut. For a/b/prefs.json that means syncing base for a, a for b, and a/b for
    // the file.
    EXPECT_TRUE(seen.contains(base.path())) << "the entry of the new folder a";
    EXPECT_TRUE(seen.contains(base / "a")) << "the entry of the new folder b";
    EXPECT_TRUE(seen.contains(base / "a/b")) << "the entry of prefs.json";
}

TEST(DataDirectoryClaim, ASecondProcessIsRefusedWithTheHoldersName) {
    TempDir dir;
    dir.UseAsDataDirectory();
    // The pipe lets the parent wait until the child has made its claim; without it the parent
    // could get the lock first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The claim is made after the fork, so the lock belongs to the child. The child then
        // sleeps to keep it, and would leave through _exit, which skips the parent's test
        // teardown.
        char ok = DataDirectory::Claim().ok() ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    DataDirectoryClaim refused = DataDirectory::Claim();
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.inUse);
    EXPECT_NE(refused.error.find("in use by process " + std::to_string(holder)), std::string::npos) << refused.error;
    // However the holder ends, the lock goes with it.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL gives the holder no chance to clean up, and waitpid makes sure it has ended before
    // this claim. A leftover lock file must therefore not count as a held lock.
    EXPECT_TRUE(DataDirectory::Claim().ok());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(DataDirectoryClaim, AFolderThatCannotBeMadeIsAnErrorButNotInUse) {
    TempDir base;
    std::filesystem::path before = DataDirectory::Set(base / "readonly/data");
    // Neither "readonly" nor "data" exists under base, so the claim has to create folders and
    // meets the fault.
    FileFaults::Scope fault([](FileOp op, const std::filesystem::path&) { return op == FileOp::MakeDirectory ? EROFS : 0; });
    DataDirectoryClaim claimed = DataDirectory::Claim();
    DataDirectory::Set(before);
    EXPECT_FALSE(claimed.ok());
    EXPECT_FALSE(claimed.inUse);
    EXPECT_NE(claimed.error.find("Read-only file system"), std::string::npos) << claimed.error;
}

// A lock that cannot be taken: another copy may be writing the folder, so nothing of this run goes
// into it, and the player is told once.
struct LockDamage {
    const char* name;
    // Alters the real folder before the claim. May be empty.
    std::function<void(const std::filesystem::path& dir)> damage;
    // Hook in force during the claim alone. May be empty.
    std::function<int(FileOp, const std::filesystem::path&)> fault;
};

class UnclaimableFolder : public testing::TestWithParam<LockDamage> {};

TEST_P(UnclaimableFolder, TurnsSavingOffForTheRunAndTellsItOnce) {
    TempDir dir;
    dir.Write("prefs.json", R"({"soundOn":1})");
    dir.Write("Store/DefaultKVS", "old");
    // Calling an empty std::function throws, hence the check.
    if (GetParam().damage) GetParam().damage(dir.path());
    dir.UseAsDataDirectory();
    DataDirectoryClaim claimed;
    {
        // The fault ends with this block, so the refusals below come from saving being off and not
        // from the injected error.
        FileFaults::Scope fault(GetParam().fault ? GetParam().fault : FileFaults::Hook{});
        claimed = DataDirectory::Claim();
    }
    EXPECT_FALSE(claimed.ok());
    // Failing to take the lock is told apart from finding it held by another process.
    EXPECT_FALSE(claimed.inUse);
    EXPECT_FALSE(AtomicFile::Write(dir / "prefs.json", "{}").ok());
    EXPECT_FALSE(AtomicFile::Write(dir / "Store/new", "x").ok());
    EXPECT_FALSE(AtomicFile::KeepAside(dir / "Store/DefaultKVS").has_value());
    EXPECT_FALSE(AtomicFile::CreateDirectories(dir / "Fresh").ok());
    Prefs::SetInt("soundOn", 0);
    EXPECT_FALSE(Prefs::Save().ok());
    EXPECT_EQ(dir.Read("prefs.json"), R"({"soundOn":1})");
    EXPECT_EQ(dir.Read("Store/DefaultKVS"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "Store/new"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Fresh"));
    // The sibling's path begins with the folder's own path, as in /tmp/x and /tmp/x-beside, so a
    // plain string prefix test would wrongly refuse it.
    EXPECT_TRUE(AtomicFile::Write(dir.path().parent_path() / (dir.path().filename().string() + "-beside"), "x").ok())
        << "only the folder itself is off";
    // It lies outside the TempDir, so the test removes it itself.
    std::filesystem::remove(dir.path().parent_path() / (dir.path().filename().string() + "-beside"));

    auto notice = SavingSwitch::TakeNotice();
    ASSERT_TRUE(notice.has_value());
    // The notice is the claim's error, not that of the refused writes and the failed save that
    // came after it.
    EXPECT_EQ(*notice, claimed.error);
    EXPECT_FALSE(SavingSwitch::TakeNotice().has_value()) << "told once";

    // Once the lock can be taken again, saving is back on.
    std::filesystem::remove_all(dir / ".lock");
    // remove_all covers the three cases: it deletes a folder with its contents, removes a link
    // without following it to prefs.json, and accepts that nothing is there.
    ASSERT_TRUE(DataDirectory::Claim().ok());
    EXPECT_TRUE(Prefs::Save().ok());
    // No value was set since the refused save, so the 0 was kept in memory and is written now.
    EXPECT_EQ(dir.Read("prefs.json"), R"({"soundOn":0})");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnclaimableFolder,
    testing::Values(LockDamage{"AFolderInTheLocksPlace",
                               [](const std::filesystem::path& d) { std::filesystem::create_directories(d / ".lock/x"); }, {}},
                    LockDamage{"ALinkInTheLocksPlace",
                               [](const std::filesystem::path& d) {
                                   // The link points at prefs.json, so a claim that followed it
                                   // would open the preferences as its lock file. The test checks
                                   // that their contents are unchanged.
                                   std::filesystem::create_symlink(d / "prefs.json", d / ".lock");
                               },
                               {}},
                    LockDamage{"NoPermission", {}, FailOn(FileOp::Create, ".lock", EACCES)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SavingSwitch, TheFirstFailedSaveIsTheNoticeAndLaterOnesAreNot) {
    // The switch is shared by the whole process, so this clears what an earlier test may have
    // left, and the next line confirms it.
    SavingSwitch::TurnOn();
    EXPECT_FALSE(SavingSwitch::TakeNotice().has_value());
    TempDir dir;
    dir.UseAsDataDirectory();
    {
        FileFaults::Scope fault([](FileOp op, const std::filesystem::path&) { return op == FileOp::Write ? ENOSPC : 0; });
        Prefs::SetInt("a", 1);
        EXPECT_FALSE(Prefs::Save().ok());
        // A new value gives the second save something to write, so it fails as well and could
        // raise a second notice.
        Prefs::SetInt("a", 2);
        EXPECT_FALSE(Prefs::Save().ok());
    }
    auto notice = SavingSwitch::TakeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->find("No space left on device"), std::string::npos) << *notice;
    EXPECT_FALSE(SavingSwitch::TakeNotice().has_value());
    Prefs::SetInt("a", 3);
    // A full disk does not turn saving off: once the fault is gone, the next save succeeds without
    // a new claim or a call to TurnOn.
    EXPECT_TRUE(Prefs::Save().ok());
}

}  // namespace
