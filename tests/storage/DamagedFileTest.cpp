// Every kind of stored file, damaged every way we know: the game still starts (on defaults where
// nothing can be read), says what it did, and the original bytes survive somewhere in the data
// folder, before and after the next save.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/prefs/FileFaults.h"
#include "engine/prefs/Prefs.h"
#include "storage/IOUtility.h"
#include "storage/KeyValueStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

enum class Kind { StoreFile, EncryptedRecord, PlainPrefs };
// What the start must show: the good values back, the damaged bytes kept, both, or neither (an
// empty preference value holds nothing to keep and reads as absent).
enum class Expect { Recovered, KeptSomewhere, RecoveredAndKept, Nothing };

struct Damage {
    std::string name;
    Kind kind;
    std::string plain;      // the stored text before encryption; unused when `raw` is set
    std::string raw;        // bytes written as they are
    Expect expect;
    engine::FileOp fault = engine::FileOp::Read;
    int faultErr = 0;       // a fault on the file's operations, 0 for none
    bool directory = false;  // a directory in the file's place
    bool link = false;       // a symbolic link in the file's place, to a file elsewhere in the folder
};

const std::string kGoodStore = R"({"keys":["exp"],"values":["3"]})";
const std::string kGoodRecord = R"({"saves":3,"name":"snow"})";
const std::string kGoodPrefs = R"({"userLabel":"B","soundOn":1})";

struct Statistics {
    int saves = 0;
    std::string name;
    template <class V>
    void Fields(V& v) {
        v("saves", saves)("name", name);
    }
};

// Bytes of every value, or (inside the JSON of the preferences file, which holds only text)
// printable characters of every kind.
std::string RandomBytes(bool printable = false) {
    std::string out;
    for (int i = 0; i < 300; ++i) {
        int c = (i * 7919 + 13) % 256;
        char printed = static_cast<char>(' ' + c % 95);
        out += printable ? (printed == '"' || printed == '\\' ? '#' : printed) : static_cast<char>(c);
    }
    return out;
}
std::string Base64OfGarbage() {
    std::string garbage = RandomBytes();
    return engine::Base64::Encode(engine::AsBytes(garbage.substr(0, 64)));
}

// The stored form of a plain text of the kind (encrypted but for the preferences file).
std::string Bytes(Kind kind, const std::string& plain) {
    if (kind == Kind::StoreFile)
        return Enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory).EncryptString(plain);
    if (kind == Kind::EncryptedRecord) return Enc(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt).EncryptString(plain);
    return plain;
}

// Arrays nested far deeper than any stored file, as the JSON library would copy them recursively.
std::string DeeplyNested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The text with one bit flipped in its first byte and in its middle one, so it no longer decodes.
std::string FlippedBits(std::string text) {
    text[0] ^= 0x01;
    text[text.size() / 2] ^= 0x10;
    return text;
}

std::vector<Damage> Cases() {
    std::vector<Damage> cases;
    struct Shape {
        Kind kind;
        const char* prefix;
        std::string good;
        std::string wrongTypes;
        std::string extraAndDuplicates;
        std::string tooLargeNumbers;  // empty where a number too large costs one value, not the file
    };
    const Shape shapes[] = {
        {Kind::StoreFile, "Store", kGoodStore, R"({"keys":"exp","values":[3]})",
         R"({"keys":["x"],"values":["9"],"extra":[1,2],"keys":["exp"],"values":["3"]})", ""},
        {Kind::EncryptedRecord, "Record", kGoodRecord, R"({"saves":"three","name":7})",
         R"({"saves":1,"other":{"a":1},"saves":3,"name":"snow"})", R"({"saves":123456789012345678901,"name":"snow"})"},
        {Kind::PlainPrefs, "Prefs", kGoodPrefs, R"({"userLabel":"B","soundOn":1,"odd":[true]})",
         R"({"userLabel":"A","extra":"x","userLabel":"B","soundOn":1})",
         R"({"userLabel":"B","soundOn":1,"exp":123456789012345678901})"},
    };
    for (const Shape& s : shapes) {
        auto named = [&](const char* what) { return std::string(s.prefix) + what; };
        auto add = [&](Damage d) { cases.push_back(std::move(d)); };
        const bool encrypted = s.kind != Kind::PlainPrefs;
        add({named("Truncated"), s.kind, "", (encrypted ? std::string("QUJDRA") : s.good.substr(0, s.good.size() / 2)),
             Expect::KeptSomewhere});
        add({named("Empty"), s.kind, "", "",
             s.kind == Kind::EncryptedRecord ? Expect::Nothing : Expect::KeptSomewhere});
        add({named("RandomBytes"), s.kind, "", RandomBytes(s.kind == Kind::EncryptedRecord),
             Expect::KeptSomewhere});
        if (encrypted) {
            add({named("Base64OfGarbage"), s.kind, "", Base64OfGarbage(), Expect::KeptSomewhere});
            add({named("WrongKey"), s.kind, "",
                 Enc("another pass phrase!", "another salt").EncryptString(s.good), Expect::KeptSomewhere});
            add({named("CipherOfNonJson"), s.kind, "not json at all", "", Expect::KeptSomewhere});
        }
        // The preferences file decodes entry by entry: the entries that read come back.
        add({named("JsonOfWrongTypes"), s.kind, s.wrongTypes, "",
             s.kind == Kind::PlainPrefs ? Expect::RecoveredAndKept : Expect::KeptSomewhere});
        add({named("ExtraAndDuplicateMembers"), s.kind, s.extraAndDuplicates, "", Expect::Recovered});
        if (!s.tooLargeNumbers.empty())
            add({named("TooLargeNumbers"), s.kind, s.tooLargeNumbers, "",
                 s.kind == Kind::PlainPrefs ? Expect::RecoveredAndKept : Expect::KeptSomewhere});
        add({named("FlippedBits"), s.kind, "", FlippedBits(encrypted ? Bytes(s.kind, s.good) : s.good),
             Expect::KeptSomewhere});
        add({named("DeeplyNested"), s.kind, DeeplyNested(60000), "", Expect::KeptSomewhere});
        Damage link{named("SymlinkInItsPlace"), s.kind, s.good, "", Expect::KeptSomewhere};
        link.link = true;
        add(link);
        Damage dir{named("DirectoryInItsPlace"), s.kind, "", "", Expect::KeptSomewhere};
        dir.directory = true;
        add(dir);
        add({named("Unreadable"), s.kind, s.good, "", Expect::KeptSomewhere, engine::FileOp::Read, EACCES});
        add({named("FullDisk"), s.kind, s.good, "", Expect::RecoveredAndKept, engine::FileOp::Write, ENOSPC});
        add({named("ReadOnlyFolder"), s.kind, s.good, "", Expect::RecoveredAndKept, engine::FileOp::Create,
             EROFS});
    }
    return cases;
}

class DamagedFile : public StorageTest, public testing::WithParamInterface<Damage> {
protected:
    const Enc prefsCipher{CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt};

    std::filesystem::path Target() const {
        return GetParam().kind == Kind::StoreFile ? StoreFile("DefaultKVS") : data / "prefs.json";
    }
    // The bytes as they are put on disk (for an encrypted record: the stored preference value).
    std::string Bytes() const {
        const Damage& d = GetParam();
        if (!d.raw.empty() || d.plain.empty()) return d.raw;
        return ::Bytes(d.kind, d.plain);
    }
    void Plant() const {
        const Damage& d = GetParam();
        std::filesystem::create_directories(Target().parent_path());
        if (d.directory) {
            std::filesystem::create_directories(Target() / "inside");
            return;
        }
        std::string contents = Bytes();
        if (d.kind == Kind::EncryptedRecord) {
            engine::Json prefs = engine::Json::object();
            prefs[prefsCipher.EncryptString("UserData")] = contents;
            contents = engine::RecordJson::Dump(prefs);
        }
        if (d.link) {
            data.Write("elsewhere/" + Target().filename().string(), contents);
            std::filesystem::create_symlink(data / "elsewhere" / Target().filename(), Target());
            return;
        }
        data.Write(Target().lexically_relative(data.path()), contents);
    }
    // Whether some file in the data folder holds the planted bytes (whole, or inside it).
    bool Survives() const {
        if (GetParam().directory) return std::filesystem::is_directory(Target() / "inside");
        const std::string bytes = Bytes();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path())) {
            if (!entry.is_regular_file()) continue;
            std::string text = data.Read(entry.path().lexically_relative(data.path()));
            if (text == bytes || (!bytes.empty() && text.find(bytes) != std::string::npos)) return true;
            if (bytes.empty() && entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
        }
        return false;
    }
    // Starts the kind's reader the way the game does; whether the good values came back.
    bool Start() const {
        switch (GetParam().kind) {
            case Kind::StoreFile:
                return KeyValueStore::Get("DefaultKVS").GetInt("exp", -1) == 3;
            case Kind::EncryptedRecord: {
                auto record = IOUtility::LoadEncryptedObject<Statistics>("UserData");
                return record && record->saves == 3 && record->name == "snow";
            }
            case Kind::PlainPrefs:
                return engine::Prefs::GetString("userLabel") == "B" && engine::Prefs::GetInt("soundOn", 0) == 1;
        }
        return false;
    }
    void SaveSomething() const {
        switch (GetParam().kind) {
            case Kind::StoreFile:
                KeyValueStore::Get("DefaultKVS").Set("rank", 2);
                break;
            case Kind::EncryptedRecord:
                IOUtility::SaveEncryptedObject("UserData", Statistics{4, "new"});
                break;
            case Kind::PlainPrefs:
                engine::Prefs::SetInt("commented", 1);
                engine::Prefs::Save();
                break;
        }
    }
};

TEST_P(DamagedFile, TheGameStartsSaysWhatItDidAndTheBytesSurvive) {
    const Damage& d = GetParam();
    Plant();
    engine::LogCapture log;
    engine::FileFaults::Scope fault([&](engine::FileOp op, const std::filesystem::path& p) {
        return d.faultErr && op == d.fault && p.filename().string().rfind(Target().filename().string(), 0) == 0 ? d.faultErr : 0;
    });
    const bool recovers = d.expect == Expect::Recovered || d.expect == Expect::RecoveredAndKept;
    const bool keeps = d.expect == Expect::KeptSomewhere || d.expect == Expect::RecoveredAndKept;
    EXPECT_EQ(Start(), recovers);
    if (keeps) {
        EXPECT_TRUE(Survives()) << "after the start";
    }
    SaveSomething();
    if (d.link) {
        EXPECT_TRUE(std::filesystem::is_symlink(Target())) << "the link is left as it is";
    }
    if (keeps) {
        EXPECT_TRUE(Survives()) << "after the next save";
        bool said = false;
        for (const auto& line : log.lines()) said = said || line.level != engine::LogLevel::Info;
        EXPECT_TRUE(said) << "nothing in the log says what happened";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
