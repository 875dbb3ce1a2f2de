// Member-by-member reading of a settings record, for the game and for tools/config_check alike.
// A record declares each field once, with its limits where it has some:
//
//     template <class V> void Fields(V& v) {
//         settings::Field(v, "enemyNum", enemyNum, 1, 9);   // limits, both ends included
//         v("name", name);                                   // no limits
//     }
//
// (record JSON reads and writes such a record as usual and ignores the limits). SettingsCheck::Apply
// reads a document over the record: a member that does not read as its field's type, lies outside
// its limits or is unknown is reported with its path and leaves the field at its built-in value;
// every other member is taken. Lists of records read element by element; element i starts from the
// built-in element i (or the record's defaults past the built-in list). Authored data that has no
// built-in values (an effect's look) reads with ApplyWhole, which also reports every absent member.
// Any thread.
#pragma once

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/json/RecordJson.h"

struct SettingsProblem {
    std::string path;     // "strategies[2].moveSensitivity"; empty for the document itself
    std::string message;
    std::string ToString() const { return (path.empty() ? "" : path + ": ") + message; }
};

namespace settings {

namespace detail {
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

template <class T>
concept RecordList = IsList<T>::value && engine::Record<typename T::value_type>;

template <class T>
std::string TypeWord() {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return "a whole number";
    else if constexpr (std::is_floating_point_v<T>) return "a number";
    else if constexpr (std::is_same_v<T, std::string>) return "a text";
    else if constexpr (std::is_same_v<T, engine::Color>) return "a colour {r, g, b, a}";
    else if constexpr (IsList<T>::value) return "a list";
    else return "an object";
}

inline std::string Number(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

class Checker {
public:
    Checker(const engine::Json& in, std::string prefix, std::vector<SettingsProblem>& problems, bool whole)
        : in_(in), prefix_(std::move(prefix)), problems_(problems), whole_(whole) {}

    template <class T>
    Checker& operator()(const char* name, T& field) {
        seen_.insert(name);
        if (auto it = Find(name); it != in_.end()) Read(Path(name), *it, field);
        return *this;
    }

    template <class T>
    void Limited(const char* name, T& field, double low, double high) {
        seen_.insert(name);
        auto it = Find(name);
        if (it == in_.end()) return;
        T read = field;
        if (!Read(Path(name), *it, read)) return;
        const double value = static_cast<double>(read);
        if (!(value >= low && value <= high)) {
            problems_.push_back({Path(name), Number(value) + " is outside " + Number(low) + " .. " + Number(high) +
                                                 "; the built-in " + Number(static_cast<double>(field)) + " stays"});
            return;
        }
        field = read;
    }

    void ReportUnknown() {
        for (const auto& [key, value] : in_.items())
            if (!seen_.contains(key)) problems_.push_back({Path(key.c_str()), "unknown member; ignored"});
    }

    template <class T>
    static bool ReadRecord(const engine::Json& in, const std::string& path, T& record,
                           std::vector<SettingsProblem>& problems, bool whole) {
        if (!in.is_object()) {
            problems.push_back({path, "expected an object"});
            return false;
        }
        Checker sub(in, path, problems, whole);
        record.Fields(sub);
        sub.ReportUnknown();
        return true;
    }

private:
    std::string Path(const char* name) const { return prefix_.empty() ? name : prefix_ + "." + name; }

    engine::Json::const_iterator Find(const char* name) {
        auto it = in_.find(name);
        if (it == in_.end() && whole_) problems_.push_back({Path(name), "missing; it has no built-in value"});
        return it;
    }

    // True when the member was taken (wholly or, for records, member by member).
    template <class T>
    bool Read(const std::string& path, const engine::Json& value, T& field) {
        if constexpr (engine::Record<T>) {
            return ReadRecord(value, path, field, problems_, whole_);
        } else if constexpr (RecordList<T>) {
            if (!value.is_array()) {
                problems_.push_back({path, "expected a list; the built-in list stays"});
                return false;
            }
            T read;
            for (std::size_t i = 0; i < value.size(); ++i) {
                read.push_back(i < field.size() ? field[i] : typename T::value_type{});
                ReadRecord(value[i], path + "[" + std::to_string(i) + "]", read.back(), problems_, whole_);
            }
            field = std::move(read);
            return true;
        } else {
            T read = field;
            if (!engine::RecordJson::ReadInto(value, read)) {
                problems_.push_back({path, "expected " + TypeWord<T>() + "; the built-in value stays"});
                return false;
            }
            field = std::move(read);
            return true;
        }
    }

    const engine::Json& in_;
    std::string prefix_;
    std::vector<SettingsProblem>& problems_;
    std::set<std::string, std::less<>> seen_;
    bool whole_;
};
}  // namespace detail

// A field with limits: checked by SettingsCheck, read and written as a plain field otherwise.
template <class V, class T>
void Field(V& v, const char* name, T& field, double low, double high) {
    if constexpr (std::is_same_v<V, detail::Checker>)
        v.Limited(name, field, low, high);
    else
        v(name, field);
}

}  // namespace settings

class SettingsCheck {
public:
    // Reads `text` over `record`; the problems found, none when every member was taken.
    template <class T>
    static std::vector<SettingsProblem> Apply(std::string_view text, T& record) {
        return Read(text, record, false);
    }
    // As Apply, and every member the document lacks is a problem too.
    template <class T>
    static std::vector<SettingsProblem> ApplyWhole(std::string_view text, T& record) {
        return Read(text, record, true);
    }

private:
    template <class T>
    static std::vector<SettingsProblem> Read(std::string_view text, T& record, bool whole) {
        std::vector<SettingsProblem> problems;
        const auto parsed = engine::RecordJson::Parse(text);
        if (!parsed) {
            problems.push_back({"", "not JSON; every built-in value stays"});
            return problems;
        }
        if (!parsed->is_object()) {
            problems.push_back({"", "expected an object; every built-in value stays"});
            return problems;
        }
        settings::detail::Checker::ReadRecord(*parsed, "", record, problems, whole);
        return problems;
    }
};
