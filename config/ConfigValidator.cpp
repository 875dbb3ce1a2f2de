/*
 * Checks a configuration document in two passes that append to one list of problems. The first,
 * Check, walks the raw JSON alongside the record types, recursing through objects and arrays and
 * building the path as it goes. The second, in Validate, reads the document into a GameConfigGroup
 * and judges the values: labels, weights, levels, conditions and advert identifiers. Type faults
 * must be gathered from the JSON, because the reader leaves a member it cannot read at its default
 * and the typed record no longer shows the fault.
 */
#include "config/ConfigValidator.h"

#include <algorithm>
#include <set>

#include "config/EvalUtils.h"
#include "config/GameConfigGroup.h"

namespace {

using engine::Json;
using Problems = std::vector<ConfigProblem>;

// The opponents' difficulty levels run from 0 to this (the five rows of the difficulty table).
constexpr int kHardestAiLevel = 4;

void Add(Problems& out, ConfigProblem::Severity severity, std::string path, std::string message) {
    out.push_back({severity, std::move(path), std::move(message)});
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
std::string Expected() {
    // bool is tested first because it also counts as an integral type and would otherwise be
    // described as a whole number.
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<T>)
        return "a whole number";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number";
    else
        return "a text";
}

// Declared ahead because FieldChecker and Check call each other: a record's fields lead back into
// Check for nested vectors and records.
template <class T>
void Check(const Json& value, const std::string& path, Problems& out);

// Visits a record's fields as the reader does, checking each member that is present.
struct FieldChecker {
    const Json& in;
    const std::string& path;
    Problems& out;
    std::set<std::string> known;

    // The unnamed argument only supplies T; the value checked comes from the JSON. An absent
    // member is no problem, since it keeps its default.
    template <class T>
    FieldChecker& operator()(const char* name, T&) {
        known.insert(name);
        if (auto it = in.find(name); it != in.end()) Check<T>(*it, path.empty() ? name : path + "." + name, out);
        return *this;
    }
};

// Chooses by type at compile time: a record checks its fields and then its unknown keys, a vector
// checks its elements, and anything else is a trial read. A wrong container type ends that branch.
// The path of the second variant's adOn grows from configs to configs[1] to configs[1].adOn.
template <class T>
void Check(const Json& value, const std::string& path, Problems& out) {
    if constexpr (engine::Record<T>) {
        if (!value.is_object()) return Add(out, ConfigProblem::Severity::Error, path, "expected an object");
        // The default record serves only to run Fields. The checker's known names are complete
        // only after that call, so the unknown-key loop must follow it.
        T sample;
        FieldChecker checker{value, path, out, {}};
        sample.Fields(checker);
        for (const auto& [key, member] : value.items())
            if (!checker.known.contains(key))
                Add(out, ConfigProblem::Severity::Warning, path.empty() ? key : path + "." + key,
                    "unknown member (misspelt?); it is ignored");
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) return Add(out, ConfigProblem::Severity::Error, path, "expected an array");
        for (std::size_t i = 0; i < value.size(); ++i)
            Check<typename T::value_type>(value[i], path + "[" + std::to_string(i) + "]", out);
    } else {
        // A trial read into a discarded value, through the same reader that fills the game's
        // records, so both agree on what fits.
        T read{};
        if (!engine::RecordJson::ReadInto(value, read))
            Add(out, ConfigProblem::Severity::Error, path, "expected " + Expected<T>() + ", found " + value.dump());
    }
}

bool IsDecimalInteger(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One label set serves the whole document, so each label is compared with those of earlier
// variants. Members that failed to read arrive as defaults: two variants without a userLabel both
// hold _Default, and the second is reported as a repeat.
void CheckVariant(const GameConfig& c, const std::string& path, std::set<std::string>& labels, Problems& out) {
    using S = ConfigProblem::Severity;
    if (c.userLabel.empty())
        Add(out, S::Error, path + ".userLabel", "is empty; a new user's empty label would match it without a draw");
    else if (!labels.insert(c.userLabel).second)
        Add(out, S::Error, path + ".userLabel", "'" + c.userLabel + "' repeats an earlier variant's label, which always wins");
    if (c.labelRatio < 0) Add(out, S::Error, path + ".labelRatio", "must not be negative");
    if (c.aiRule != 1 && c.aiRule != 2) Add(out, S::Warning, path + ".aiRule", "is neither 1 nor 2: the AI never shoots");
    if (c.minAttackAngle < -1 || c.minAttackAngle > 1)
        Add(out, S::Warning, path + ".minAttackAngle", "is a dot product and should lie between -1 and 1");

    for (std::size_t i = 0; i < c.newcomerAiLevels.size(); ++i)
        if (const int level = c.newcomerAiLevels[i]; level < 0 || level > kHardestAiLevel)
            Add(out, S::Error, path + ".newcomerAiLevels[" + std::to_string(i) + "]",
                std::to_string(level) + " is not a difficulty level (0 to " + std::to_string(kHardestAiLevel) + ")");

    // Sample values of the caller's types: what matters here is that the text parses and its types fit.
    const EvalValues sample = {{"totalGames", 1}, {"totalWin", 1}, {"lastShowElapsed", std::int64_t{1}}, {"win", true}};
    // Only ok() matters here; a condition that evaluates to false is as acceptable as one that
    // gives true.
    EvalResult r = EvalUtils::EvalExpression(c.interstitialCondition, sample);
    if (!r.ok()) Add(out, S::Error, path + ".interstitialCondition", r.error);

    for (std::size_t i = 0; i < c.adConfigs.size(); ++i) {
        const AdConfig& ad = c.adConfigs[i];
        std::string adPath = path + ".adConfigs[" + std::to_string(i) + "]";
        if (ad.adID.empty()) Add(out, S::Error, adPath + ".adID", "is empty; no ad manager can be found for it");
        for (auto [name, id] : {std::pair{"rewardID", &ad.rewardID}, {"interstitialID", &ad.interstitialID}, {"bannerID", &ad.bannerID}})
            if (!id->empty() && !IsDecimalInteger(*id))
                Add(out, S::Error, adPath + "." + name, "'" + *id + "' is not a decimal integer");
    }
}

}  // namespace

std::string ConfigProblem::ToString() const {
    return std::string(severity == Severity::Error ? "error: " : "warning: ") + (path.empty() ? "(document)" : path) + ": " + message;
}

Problems ConfigValidator::CheckMembers(const Json& document) {
    Problems out;
    Check<GameConfigGroup>(document, "", out);
    return out;
}

Problems ConfigValidator::Validate(std::string_view text) {
    using S = ConfigProblem::Severity;
    std::optional<Json> document = engine::RecordJson::Parse(text);
    if (!document) return {{S::Error, "", "not JSON"}};
    Problems out = CheckMembers(*document);
    if (!document->is_object()) return out;
    // CheckMembers looks only at members that are present, so a missing list has to be reported
    // here.
    auto configs = document->find("configs");
    if (configs == document->end()) {
        Add(out, S::Error, "configs", "missing; the document has no variants");
        return out;
    }
    // None here means configs is not an array of objects, which CheckMembers has already reported.
    std::optional<GameConfigGroup> read = GameConfigGroup::Read(*document);
    if (!read) return out;
    const GameConfigGroup& group = *read;
    if (group.configs.empty()) Add(out, S::Error, "configs", "is empty; the document has no variants");

    std::set<std::string> labels;
    std::int64_t weights = 0;
    for (std::size_t i = 0; i < group.configs.size(); ++i) {
        CheckVariant(group.configs[i], "configs[" + std::to_string(i) + "]", labels, out);
        weights += group.configs[i].labelRatio;
    }
    // With weights 50 and 30 the running sum ends at 80, so draws 80 to 99 fall back to the first
    // variant, which then gets 70 percent instead of 50. A labelRatio that failed to read counts
    // as its default, 100.
    if (!group.configs.empty() && weights != 100)
        Add(out, S::Error, "configs", "the labelRatio weights add up to " + std::to_string(weights) + ", not 100");
    return out;
}

// Warnings alone, or an empty list, give false.
bool ConfigValidator::HasErrors(const Problems& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const ConfigProblem& p) { return p.severity == ConfigProblem::Severity::Error; });
}
