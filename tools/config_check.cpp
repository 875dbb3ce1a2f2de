// config_check: validates remote configuration documents before they are deployed.
//
//   config_check FILE...     (a FILE of "-" reads standard input)
//
// For each document it prints every problem with the path of the offending member, then a summary
// line. Exit status 0 when no document has errors (warnings allowed), 1 otherwise.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "config/ConfigValidator.h"
#include "config/GameConfigGroup.h"
#include "engine/core/Log.h"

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

// True when the document has no errors.
bool CheckOne(const std::string& name) {
    std::optional<std::string> text = ReadAll(name);
    if (!text) {
        std::cout << name << ": error: cannot read the file\n";
        return false;
    }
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
                     "Validates remote configuration documents: member types, variant labels and weights,\n"
                     "and that each interstitialCondition parses. Exit status 0 when none has errors.\n";
        return argc < 2 ? 1 : 0;
    }
    // The evaluator logs each variable it binds; that is noise here.
    engine::Log::SetQuiet(true);
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = CheckOne(argv[i]) && ok;
    return ok ? 0 : 1;
}
