// config_check: validates remote configuration documents before they are deployed, the tuning
// records under resources/Settings/ and the screens' layouts under resources/Layouts/.
//
//   config_check FILE...          (a FILE of "-" reads standard input as a remote document)
//   config_check --defaults NAME  (prints the built-in values of the settings record NAME)
//
// A FILE named after a settings record (MatchTuning.json, …) is checked as that record: member
// types, limits, unknown members, and members that merely repeat the built-in value. A FILE named
// after authored data (Effects.json, Fields.json under resources/Content/) must also give every
// member: that data has no built-in value (SkinFigures.json: a piece's absent members are neutral,
// so only types and unknown members are checked). A FILE in a folder named Layouts is a screen's
// layout: its elements' members, and every text key it uses against each translated language's
// table (from the game's resources). Any other FILE is a remote configuration document. For each
// it prints every problem with the path of the offending member, then a summary line. Exit status
// 0 when no file has errors (warnings allowed), 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "ai/AiDifficultyTable.h"
#include "config/ConfigValidator.h"
#include "config/GameConfigGroup.h"
#include "config/Lang.h"
#include "content/data/EffectLooks.h"
#include "content/data/FieldLooks.h"
#include "content/data/MatchTuning.h"
#include "engine/core/Log.h"
#include "content/data/SkinFigures.h"
#include "progression/AchievementCatalogue.h"
#include "progression/SkinCatalogue.h"
#include "screens/LayoutFile.h"
#include "storage/SettingsCheck.h"

namespace {

std::optional<std::string> ReadAll(const std::string& name) {
    if (name == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// The settings records, by the name of their resource (and type). A new record adds a line.
struct SettingsRecord {
    std::function<std::vector<SettingsProblem>(const std::string& text)> check;
    std::function<std::string()> defaults;
};

// The members of `file` that repeat the built-in value (`builtIn`): a shipped file holds only what
// differs, so the code's defaults stay the one place a value is written. Nested records are
// compared member by member, lists whole.
void RepeatedDefaults(const engine::Json& file, const engine::Json& builtIn, const std::string& path,
                      std::vector<SettingsProblem>& problems) {
    if (!file.is_object() || !builtIn.is_object()) return;
    for (const auto& [key, value] : file.items()) {
        const auto it = builtIn.find(key);
        if (it == builtIn.end()) continue;
        const std::string at = path.empty() ? key : path + "." + key;
        if (value.is_object())
            RepeatedDefaults(value, *it, at, problems);
        else if (value == *it)
            problems.push_back({at, "repeats the built-in value; a shipped file holds only what differs"});
    }
}

// What a file holds: a tuning record's differences from the code's built-in values; authored data
// whole (it has no built-in values); or authored data whose absent members are neutral (a figure
// piece's offset, turn or shade).
enum class Holds { Differences, Whole, Members };

template <class T>
SettingsRecord RecordOf(Holds holds = Holds::Differences) {
    return {[holds](const std::string& text) {
                auto record = T::Create();
                std::vector<SettingsProblem> problems =
                    holds == Holds::Whole ? SettingsCheck::ApplyWhole(text, *record) : SettingsCheck::Apply(text, *record);
                if constexpr (requires { record->UnknownWords(); })
                    for (SettingsProblem& p : record->UnknownWords()) problems.push_back(std::move(p));
                if (holds == Holds::Differences)
                    if (const auto parsed = engine::RecordJson::Parse(text))
                        RepeatedDefaults(*parsed, engine::RecordJson::ToJson(*T::Create()), "", problems);
                return problems;
            },
            [] { return engine::RecordJson::ToJson(*T::Create()).dump(2); }};
}

const std::map<std::string, SettingsRecord>& Records() {
    static const std::map<std::string, SettingsRecord> records{
        {"MatchTuning", RecordOf<content::MatchTuning>()},
        {"FieldLighting", RecordOf<content::FieldLighting>()},
        {"AiDifficultyTable", RecordOf<AiDifficultyTable>()},
        {"SkinManager", RecordOf<User::SkinCatalogue>()},
        {"AchievementManager", RecordOf<User::AchievementCatalogue>()},
        {"SkinScene", RecordOf<content::SceneSkins>()},
        {"Effects", RecordOf<content::EffectLooks>(Holds::Whole)},
        {"Fields", RecordOf<content::FieldLooks>(Holds::Whole)},
        {"SkinFigures", RecordOf<content::FigureLooks>(Holds::Members)},
    };
    return records;
}

bool Report(const std::string& name, const std::vector<SettingsProblem>& problems, const std::string& kind) {
    for (const SettingsProblem& p : problems) std::cout << name << ": error: " << p.ToString() << "\n";
    if (problems.empty())
        std::cout << name << ": ok, " << kind << "\n";
    else
        std::cout << name << ": " << problems.size() << " error(s)\n";
    return problems.empty();
}

bool CheckSettings(const std::string& name, const std::string& text, const SettingsRecord& record) {
    return Report(name, record.check(text), "settings record");
}

bool CheckLayout(const std::string& name, const std::string& text) {
    std::vector<SettingsProblem> problems;
    const screens::LayoutFile layout = screens::LayoutFile::Read(text, problems);
    for (const char* code : kTranslatedLanguages) {
        const Lang table(code);
        std::set<std::string> reported;
        for (const std::string& key : layout.textKeys)
            if (!table.Has(key) && reported.insert(key).second)
                problems.push_back({"", "text key \"" + key + "\" is missing from Lang/" + code});
    }
    return Report(name, problems, "layout, " + std::to_string(layout.textKeys.size()) + " text key(s)");
}

// True when the document has no errors.
bool CheckOne(const std::string& name) {
    std::optional<std::string> text = ReadAll(name);
    if (!text) {
        std::cout << name << ": error: cannot read the file\n";
        return false;
    }
    if (auto record = Records().find(std::filesystem::path(name).stem().string()); name != "-" && record != Records().end())
        return CheckSettings(name, *text, record->second);
    if (name != "-" && std::filesystem::path(name).parent_path().filename() == "Layouts") return CheckLayout(name, *text);
    std::vector<ConfigProblem> problems = ConfigValidator::Validate(*text);
    int errors = 0, warnings = 0;
    for (const ConfigProblem& p : problems) {
        std::cout << name << ": " << p.ToString() << "\n";
        (p.severity == ConfigProblem::Severity::Error ? errors : warnings)++;
    }
    if (errors == 0) {
        std::size_t variants = GameConfigGroup::Read(*engine::RecordJson::Parse(*text))->configs.size();
        std::cout << name << ": ok, " << variants << " variant(s)";
    } else {
        std::cout << name << ": " << errors << " error(s)";
    }
    std::cout << (warnings ? ", " + std::to_string(warnings) + " warning(s)" : "") << "\n";
    return errors == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help") {
        std::cerr << "usage: config_check FILE...   (\"-\" reads standard input)\n"
                     "       config_check --defaults NAME\n"
                     "Validates remote configuration documents: member types, variant labels and weights,\n"
                     "and that each interstitialCondition parses; a FILE named after a settings record\n"
                     "(MatchTuning, FieldLighting, AiDifficultyTable, SkinManager, AchievementManager, SkinScene) is checked as that record: member\n"
                     "types, limits, unknown members, members that repeat the built-in value; one named after authored\n"
                     "data (Effects, Fields) also for members it lacks (SkinFigures: types and unknown members).\n"
                     "A FILE in a folder named Layouts is a screen's layout: its members, and each text key\n"
                     "against every translated language's table.\n"
                     "Exit status 0 when none has errors.\n";
        return argc < 2 ? 1 : 0;
    }
    if (std::string(argv[1]) == "--defaults") {
        auto record = argc == 3 ? Records().find(argv[2]) : Records().end();
        if (record == Records().end()) {
            std::cerr << "config_check --defaults NAME: NAME is one of";
            for (const auto& [n, r] : Records()) std::cerr << " " << n;
            std::cerr << "\n";
            return 1;
        }
        std::cout << record->second.defaults() << "\n";
        return 0;
    }
    // The evaluator logs each variable it binds; that is noise here.
    engine::Log::SetQuiet(true);
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = CheckOne(argv[i]) && ok;
    return ok ? 0 : 1;
}
