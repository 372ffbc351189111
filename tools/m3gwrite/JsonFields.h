// One JSON object of the scene description being read: typed getters with defaults, range
// checks, and a final check that every key was one the reader knows (a misspelt key would
// otherwise be ignored without a word).
#pragma once

#include "ToolError.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

namespace kxemu::m3gwrite {

class JsonFields {
public:
    // `where` names the object in messages: "scene.json: nodes[2]".
    JsonFields(const nlohmann::json& object, std::string where);

    bool has(const std::string& key) const { return m_object.contains(key); }
    double number(const std::string& key, double fallback);
    double numberIn(const std::string& key, double fallback, double low, double high);
    int integer(const std::string& key, int fallback);
    bool flag(const std::string& key, bool fallback);
    std::string text(const std::string& key, const std::string& fallback);
    // A colour "#RRGGBB" or "#AARRGGBB" as 0xAARRGGBB (alpha FF when not given).
    int color(const std::string& key, unsigned fallback);
    // Exactly N numbers.
    template <std::size_t N>
    std::array<float, N> numbers(const std::string& key, const std::array<float, N>& fallback) {
        return values(key, fallback);
    }
    // Exactly N 32-bit integers.
    template <std::size_t N>
    std::array<int, N> integers(const std::string& key, const std::array<int, N>& fallback) {
        return values(key, fallback);
    }
    // One of `names`; returns its position in the list.
    int choice(const std::string& key, std::initializer_list<const char*> names, int fallback);
    // A member that is itself an object or array (marked as read); null when absent.
    const nlohmann::json* member(const std::string& key);

    // Throws for every key not read by the getters above.
    void finish() const;

    ToolError error(const std::string& message) const;
    std::string whereOf(const std::string& key) const;

private:
    const nlohmann::json& m_object;
    std::string m_where;
    std::set<std::string> m_read;

    const nlohmann::json* find(const std::string& key);
    // The value under `key` (null when absent); one that fails `fits` raises
    // "<where>.<key>: needs <what>".
    const nlohmann::json* checked(const std::string& key,
                                  const std::function<bool(const nlohmann::json&)>& fits,
                                  const std::string& what);
    // The array under `key` (null when absent), checked to hold `count` numbers, or 32-bit
    // integers when `integers` is set.
    const nlohmann::json* arrayOf(const std::string& key, std::size_t count, bool integers);
    // The N values under `key` as T (32-bit integers checked for an integral T).
    template <typename T, std::size_t N>
    std::array<T, N> values(const std::string& key, const std::array<T, N>& fallback);
};

template <typename T, std::size_t N>
std::array<T, N> JsonFields::values(const std::string& key, const std::array<T, N>& fallback) {
    const nlohmann::json* value = arrayOf(key, N, std::is_integral_v<T>);
    if (!value) {
        return fallback;
    }
    std::array<T, N> result{};
    for (std::size_t i = 0; i < N; ++i) {
        result[i] = (*value)[i].template get<T>();
    }
    return result;
}

} // namespace kxemu::m3gwrite
