// Record JSON: a record is written as a compact JSON object with one member per field, in the
// order the record lists its fields, and read back by overwriting in place (a member present
// replaces its field; fields without a member, or whose member has the wrong type, keep their
// value). A record lists its fields with a visitor:
//
//     struct UserData {
//         int exp = 0;
//         std::vector<std::string> names;
//         template <class V> void Fields(V& v) { v("exp", exp)("names", names); }
//     };
//
// Field types: bool, integers, enumerations (their integer value), float, double, std::string,
// engine::Color (members r, g, b, a), std::vector of these, and nested records. Floats are written
// in their shortest exact decimal form, independent of the locale; a number too large for its field
// does not read, and a non-finite value (which JSON cannot hold) is written as null and so does not
// read back either. Reading never throws. Any thread.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FloatText.h"
#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace detail {
struct FieldWriter;
struct FieldReader;
}  // namespace detail

template <class T>
concept Record = requires(T& t, detail::FieldWriter& w, detail::FieldReader& r) {
    t.Fields(w);
    t.Fields(r);
};

class RecordJson {
public:
    // Arrays and objects nested deeper than this are refused whole (with a warning): the library
    // recurses per level when a value is copied, compared or destroyed.
    static constexpr int kMaxDepth = 256;
    // Any JSON value; none when the text is not JSON or nests deeper than kMaxDepth.
    static std::optional<Json> Parse(std::string_view text);
    // Compact text; invalid UTF-8 in strings is replaced by U+FFFD rather than failing.
    static std::string Dump(const Json& value);

    template <class T>
    static Json ToJson(const T& value);
    template <class T>
    static std::string Write(const T& value) { return Dump(ToJson(value)); }

    // Reads `value` over `target`. False when the JSON cannot stand for a T: then a scalar, colour or
    // list is unchanged, while a record keeps every member that did read (and the fields whose
    // member did not keep their value).
    template <class T>
    static bool ReadInto(const Json& value, T& target);
    // Record JSON text over an existing record; false when the text is not a JSON object or one of
    // its members did not read (see ReadInto).
    template <Record T>
    static bool Overwrite(std::string_view text, T& record) {
        auto parsed = Parse(text);
        return parsed && parsed->is_object() && ReadInto(*parsed, record);
    }

    // Tolerant typed getter: the member `key` of `object` read as a T, or `fallback` when `object`
    // is not an object, the member is absent or it does not read as a T.
    template <class T>
    static T Get(const Json& object, std::string_view key, T fallback);
};

namespace detail {

struct FieldWriter {
    Json& out;
    template <class T>
    FieldWriter& operator()(const char* name, const T& field) {
        out[name] = RecordJson::ToJson(field);
        return *this;
    }
};

struct FieldReader {
    const Json& in;
    bool complete = true;
    template <class T>
    FieldReader& operator()(const char* name, T& field) {
        if (auto it = in.find(name); it != in.end() && !RecordJson::ReadInto(*it, field)) complete = false;
        return *this;
    }
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// A float widened to double prints as its double expansion (0.1f -> 0.10000000149011612); going
// through the float's own shortest text keeps the short form and still reads back exactly.
inline double FloatAsShortestDouble(float f) {
    char buf[32];
    auto end = FloatToChars(buf, buf + sizeof buf, f).ptr;
    double d = f;
    FloatFromChars(buf, end, d);
    return d;
}

}  // namespace detail

template <class T>
Json RecordJson::ToJson(const T& value) {
    if constexpr (Record<T>) {
        Json out = Json::object();
        detail::FieldWriter writer{out};
        // Fields() is one function for reading and writing; the writer only reads the fields.
        const_cast<T&>(value).Fields(writer);
        return out;
    } else if constexpr (std::is_same_v<T, Color>) {
        return Json{{"r", detail::FloatAsShortestDouble(value.r)},
                    {"g", detail::FloatAsShortestDouble(value.g)},
                    {"b", detail::FloatAsShortestDouble(value.b)},
                    {"a", detail::FloatAsShortestDouble(value.a)}};
    } else if constexpr (detail::IsVector<T>::value) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(ToJson(item));
        return out;
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(detail::FloatAsShortestDouble(value));
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>,
                      "not a record JSON field type");
        if constexpr (std::is_arithmetic_v<T>)
            return Json(value);
        else
            return Json(std::string(std::string_view(value)));
    }
}

template <class T>
bool RecordJson::ReadInto(const Json& value, T& target) {
    if constexpr (Record<T>) {
        if (!value.is_object()) return false;
        detail::FieldReader reader{value};
        target.Fields(reader);
        return reader.complete;
    } else if constexpr (std::is_same_v<T, Color>) {
        if (!value.is_object()) return false;
        Color read = target;
        for (int i = 0; i < 4; ++i) {
            const char* name = i == 0 ? "r" : i == 1 ? "g" : i == 2 ? "b" : "a";
            if (auto it = value.find(name); it != value.end() && !ReadInto(*it, read[i])) return false;
        }
        target = read;
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!value.is_array()) return false;
        T read;
        read.reserve(value.size());
        for (const Json& item : value)
            if (!ReadInto(item, read.emplace_back())) return false;
        target = std::move(read);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInto(value, raw)) return false;
        target = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return false;
        target = value.template get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            auto v = value.template get<std::uint64_t>();
            if (!std::in_range<T>(v)) return false;
            target = static_cast<T>(v);
            return true;
        }
        if (!value.is_number_integer()) return false;
        auto v = value.template get<std::int64_t>();
        if (!std::in_range<T>(v)) return false;
        target = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return false;
        double d = value.template get<double>();
        if (!std::isfinite(d)) return false;
        if constexpr (std::is_same_v<T, float>) {
            // Up to half a step above the largest float still rounds to it; beyond is overflow,
            // which would become infinity and then be written as null.
            constexpr double kOverflow = 0x1.ffffffp+127;
            if (std::abs(d) >= kOverflow) return false;
            d = std::clamp(d, -double{std::numeric_limits<float>::max()}, double{std::numeric_limits<float>::max()});
        }
        target = static_cast<T>(d);
        return true;
    } else {
        static_assert(std::is_same_v<T, std::string>, "not a record JSON field type");
        if (!value.is_string()) return false;
        target = value.template get<std::string>();
        return true;
    }
}

template <class T>
T RecordJson::Get(const Json& object, std::string_view key, T fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    T read = fallback;
    return ReadInto(*it, read) ? read : fallback;
}

}  // namespace engine
