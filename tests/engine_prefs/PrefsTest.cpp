/*
 * Checks where preferences live, when they reach disk, and that a file is replaced as a whole or
 * not at all. The Prefs tests point the data directory at a temporary one, change values through
 * static calls, and then inspect prefs.json itself. The store and the data directory are shared by
 * the whole process, so each Prefs test switches directory before it touches a key. The AtomicFile
 * tests pass full paths and do not depend on that state.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Searching backwards from position 0 can match only at the start of the name, so this is a prefix
// test: "prefs.json.corrupt-1" counts, "old-prefs.json.corrupt-1" does not.
bool HasAsideFile(const TempDir& dir, const std::string& prefix) {
    for (const auto& name : dir.List())
        if (name.rfind(prefix + ".corrupt-", 0) == 0) return true;
    return false;
}

TEST(DataDirectory, GivenDirectoryElseXdgElseHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataDirectory::Get(), "/xdg/data/snowball");
    }
    {
        // A relative XDG_DATA_HOME counts as unset, so the path is built from HOME instead.
        ScopedEnv relative("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(DataDirectory::Get(), "/home/someone/.local/share/snowball");
    }
    // Set returns the previous directory, which is put back at the end so that later tests do not
    // inherit this one. A given directory is used as it is, with no "snowball" appended.
    std::filesystem::path before = DataDirectory::Set("/given/dir");
    EXPECT_EQ(DataDirectory::Get(), "/given/dir");
    DataDirectory::Set(before);
}

TEST(Prefs, ValuesPersistAcrossASwitchOfDataDirectory) {
    TempDir first;
    first.UseAsDataDirectory();
    Prefs::SetString("userLabel", "B");
    Prefs::SetInt("soundOn", 1);
    EXPECT_TRUE(Prefs::Save().ok());
    {
        TempDir second;
        second.UseAsDataDirectory();
        EXPECT_FALSE(Prefs::HasKey("userLabel")) << "another directory, another store";
    }
    // Back in the first directory the store is read again from its file.
    EXPECT_EQ(Prefs::GetString("userLabel"), "B");
    EXPECT_EQ(Prefs::GetInt("soundOn", 0), 1);
    // Keys are written in sorted order, not in the order they were set, so the exact text can be
    // compared.
    EXPECT_EQ(first.Read("prefs.json"), R"({"soundOn":1,"userLabel":"B"})");
}

TEST(Prefs, TypedReadsFallBackOnTheOtherType) {
    TempDir dir;
    dir.UseAsDataDirectory();
    Prefs::SetString("s", "text");
    Prefs::SetInt("i", 5);
    // A value of the other type is not converted; the caller gets its own default, as for an
    // absent key.
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetString("absent", "d"), "d");
    // A key holds one value of one type, so setting a string replaces the integer.
    Prefs::SetString("i", "now a string");
    EXPECT_EQ(Prefs::GetString("i"), "now a string");
    Prefs::DeleteKey("i");
    EXPECT_FALSE(Prefs::HasKey("i"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("s"));
}

TEST(Prefs, NothingIsWrittenUntilSave) {
    TempDir dir;
    dir.UseAsDataDirectory();
    Prefs::SetInt("commented", 1);
    EXPECT_TRUE(dir.List().empty());
    EXPECT_TRUE(Prefs::Save().ok());
    EXPECT_EQ(dir.List(), std::vector<std::string>{"prefs.json"});
}

TEST(Prefs, AValueTheKeyAlreadyHoldsWritesNothing) {
    TempDir dir;
    dir.UseAsDataDirectory();
    Prefs::SetString("userLabel", "B");
    Prefs::SetInt("soundOn", 1);
    ASSERT_TRUE(Prefs::Save().ok());
    // With the file gone, any write by the next Save would show up as a new prefs.json.
    std::filesystem::remove(dir / "prefs.json");
    Prefs::SetString("userLabel", "B");
    Prefs::SetInt("soundOn", 1);
    EXPECT_TRUE(Prefs::Save().ok());
    EXPECT_TRUE(dir.List().empty()) << "the same values were written again";
    // One changed value is enough to write the whole store, so the untouched userLabel returns to
    // disk too.
    Prefs::SetInt("soundOn", 0);
    EXPECT_TRUE(Prefs::Save().ok());
    EXPECT_EQ(dir.Read("prefs.json"), R"({"soundOn":0,"userLabel":"B"})");
}

TEST(Prefs, SavesInABatchAreOneWriteAtItsEnd) {
    TempDir dir;
    dir.UseAsDataDirectory();
    {
        const Prefs::SaveBatch outer;
        Prefs::SetInt("day", 1);
        // Inside a batch Save reports success although the write is still to come.
        EXPECT_TRUE(Prefs::Save().ok());
        {
            // The end of a nested batch writes nothing; only the end of the outermost one does.
            const Prefs::SaveBatch inner;
            Prefs::SetString("login", "today");
            EXPECT_TRUE(Prefs::Save().ok());
        }
        EXPECT_TRUE(dir.List().empty()) << "written before the outer batch ended";
        Prefs::SetInt("games", 2);
    }
    // What the batch's saves asked for is on disk; a change made after its last save goes with it.
    EXPECT_EQ(dir.Read("prefs.json"), R"({"day":1,"games":2,"login":"today"})");
    {
        const Prefs::SaveBatch unsaved;
        Prefs::SetInt("games", 3);
    }
    EXPECT_EQ(dir.Read("prefs.json"), R"({"day":1,"games":2,"login":"today"})") << "a batch without a save wrote";
}

TEST(Prefs, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The first two are not valid JSON and the third is not an object. The rest parse but hold
    // values the store has no type for: a fraction, a boolean, and an integer beyond the 32-bit
    // limit of 2147483647.
    for (const char* bad : {"{\"a\":", "not json", "[1]", "{\"a\":1.5}", "{\"a\":true}", "{\"a\":99999999999}"}) {
        TempDir dir;
        // The bad file must be in place before the directory is used, so that the first read of
        // the store meets it.
        dir.Write("prefs.json", bad);
        dir.UseAsDataDirectory();
        EXPECT_FALSE(Prefs::HasKey("a")) << bad;
        EXPECT_TRUE(HasAsideFile(dir, "prefs.json")) << bad;
        Prefs::SetString("a", "fresh");
        EXPECT_TRUE(Prefs::Save().ok());
        EXPECT_EQ(dir.Read("prefs.json"), R"({"a":"fresh"})");
        for (const auto& name : dir.List()) {
            if (name == "prefs.json") continue;
            EXPECT_EQ(dir.Read(name), bad) << "the unreadable contents are kept";
        }
    }
}

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile) {
    TempDir dir;
    ASSERT_TRUE(AtomicFile::Write(dir / "f", "old").ok());
    ASSERT_TRUE(AtomicFile::Write(dir / "f", "new contents").ok());
    EXPECT_EQ(AtomicFile::Read(dir / "f"), "new contents");
    EXPECT_EQ(dir.List(), std::vector<std::string>{"f"});
}

TEST(AtomicFile, AFailedWriteReportsAndLeavesNoTrace) {
    TempDir dir;
    auto missingParent = AtomicFile::Write(dir / "no/such/dir/f", "x");
    EXPECT_FALSE(missingParent.ok());
    EXPECT_NE(missingParent.error.find("no/such/dir"), std::string::npos) << missingParent.error;
    // A non-empty directory in the way: the rename fails after the data was written.
    std::filesystem::create_directories(dir / "target/child");
    auto blocked = AtomicFile::Write(dir / "target", "x");
    EXPECT_FALSE(blocked.ok());
    // Only the blocking directory is left, so the temporary file was removed after the failed
    // rename.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"target"});
}

TEST(AtomicFile, AProcessKilledMidWriteLeavesTheOldOrTheNewContents) {
    TempDir dir;
    // Both texts have the same length but share no character, so a short or mixed file equals
    // neither. The size gives the kill time to land inside a write.
    const std::string a(300000, 'a'), b(300000, 'b');
    ASSERT_TRUE(AtomicFile::Write(dir / "f", a).ok());
    bool sawNew = false;
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed and so never runs the rest of the test. It starts
            // with b, since the file holds a before the first round.
            for (int i = 0;; ++i) AtomicFile::Write(dir / "f", i % 2 ? a : b);
        }
        // The delay grows from 3 to 25 ms over the twelve rounds, so the kill lands at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + round * 2));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been reaped by now, so nothing can change the file during the read.
        auto text = AtomicFile::Read(dir / "f");
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(*text == a || *text == b) << "torn file of " << text->size() << " bytes";
        sawNew = sawNew || *text == b;
    }
    EXPECT_TRUE(sawNew) << "the writer never got a write through; the test proved nothing";
}

TEST(AtomicFile, KeepAsideNeverOverwritesAnEarlierAsideFile) {
    TempDir dir;
    dir.Write("f", "one");
    auto first = AtomicFile::KeepAside(dir / "f");
    dir.Write("f", "two");
    auto second = AtomicFile::KeepAside(dir / "f");
    // Both results are dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(*AtomicFile::Read(*first), "one");
    EXPECT_EQ(*AtomicFile::Read(*second), "two");
    EXPECT_FALSE(std::filesystem::exists(dir / "f"));
}

}  // namespace
