// Checks a remote configuration document: every member's JSON type against the record it fills,
// unknown members, the variants' labels and weights, and that each `interstitialCondition` parses
// and evaluates with the evaluator. Problems carry the path of the offending member, such as
// "configs[1].adConfigs[0].enableReward". Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/RecordJson.h"

struct ConfigProblem {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Error;
    std::string path;
    std::string message;

    std::string ToString() const;
};

class ConfigValidator {
public:
    // Member types and unknown members only. Cheap and free of side effects; the game runs it on
    // every download to log what the tolerant reader would silently skip.
    static std::vector<ConfigProblem> CheckMembers(const engine::Json& document);
    // The whole check, for the config_check tool. Evaluating the conditions draws from the shared
    // random generator, so the game itself does not call this.
    static std::vector<ConfigProblem> Validate(std::string_view text);
    static bool HasErrors(const std::vector<ConfigProblem>& problems);
};
