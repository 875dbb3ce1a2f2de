// config_check: validates remote configuration documents before they are deployed, and the tuning
// records under resources/Settings/.
//
//   config_check FILE...          (a FILE of "-" reads standard input as a remote document)
//   config_check --defaults NAME  (prints the built-in values of the settings record NAME)
//
// A FILE named after a settings record (MatchTuning.json, …) is checked as that record: member
// types, limits and unknown members. Any other FILE is a remote configuration document. For each it
// prints every problem with the path of the offending member, then a summary line. Exit status 0
// when no file has errors (warnings allowed), 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "ai/AiDifficultyTable.h"
#include "config/ConfigValidator.h"
#include "config/GameConfigGroup.h"
#include "content/Fields.h"
#include "content/Tuning.h"
#include "engine/core/Log.h"
#include "content/SkinFigures.h"
#include "progression/AchievementCatalogue.h"
#include "progression/SkinCatalogue.h"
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

template <class T>
SettingsRecord RecordOf() {
    return {[](const std::string& text) {
                auto record = T::Create();
                return SettingsCheck::Apply(text, *record);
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
    };
    return records;
}

bool CheckSettings(const std::string& name, const std::string& text, const SettingsRecord& record) {
    const std::vector<SettingsProblem> problems = record.check(text);
    for (const SettingsProblem& p : problems) std::cout << name << ": error: " << p.ToString() << "\n";
    if (problems.empty())
        std::cout << name << ": ok, settings record\n";
    else
        std::cout << name << ": " << problems.size() << " error(s)\n";
    return problems.empty();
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
                     "types, limits, unknown members. Exit status 0 when none has errors.\n";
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
