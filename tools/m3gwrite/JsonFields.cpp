// Typed, checked reading of one object of the scene description.
#include "JsonFields.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace kxemu::m3gwrite {

// Refusing anything but an object here lets the other methods look up keys without testing the
// type again.
JsonFields::JsonFields(const nlohmann::json& object, std::string where)
    : m_object(object), m_where(std::move(where)) {
    if (!m_object.is_object()) {
        throw ToolError(m_where + ": needs a JSON object {...}");
    }
}

const nlohmann::json* JsonFields::find(const std::string& key) {
    // The key is recorded before the lookup, so asking for an absent key also makes it known to
    // finish(). The returned pointer refers into the JSON object and is no copy.
    m_read.insert(key);
    const auto found = m_object.find(key);
    return found == m_object.end() ? nullptr : &*found;
}

namespace {

bool isInt32(const nlohmann::json& value) {
    // A number written as 3.0 is stored as floating point and is refused. The range is tested in
    // 64 bits, so 2147483648 is rejected instead of wrapping in the later get<int>().
    return value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
           value.get<long long>() <= INT32_MAX;
}

} // namespace

const nlohmann::json* JsonFields::checked(const std::string& key,
                                          const std::function<bool(const nlohmann::json&)>& fits,
                                          const std::string& what) {
    const nlohmann::json* value = find(key);
    // An absent key skips the test and gives null, which the typed readers turn into their
    // fallback. An explicit JSON null is a present value, so it has to pass `fits` and does not
    // select the fallback.
    if (value && !fits(*value)) {
        throw ToolError(whereOf(key) + ": needs " + what);
    }
    return value;
}

const nlohmann::json* JsonFields::arrayOf(const std::string& key, std::size_t count,
                                          bool integers) {
    const auto fits = [count, integers](const nlohmann::json& value) {
        // The length must match exactly, and a single unsuitable item rejects the whole array.
        return value.is_array() && value.size() == count &&
               std::all_of(value.begin(), value.end(), [integers](const nlohmann::json& item) {
                   return integers ? isInt32(item) : item.is_number();
               });
    };
    return checked(key, fits,
                   "an array of " + std::to_string(count) + (integers ? " integers" : " numbers"));
}

std::string JsonFields::whereOf(const std::string& key) const {
    return m_where + "." + key;
}

// Builds the error without throwing it, so the caller writes the throw itself.
ToolError JsonFields::error(const std::string& message) const {
    return ToolError(m_where + ": " + message);
}

double JsonFields::number(const std::string& key, double fallback) {
    const nlohmann::json* value = checked(
        key, [](const nlohmann::json& v) { return v.is_number(); }, "a number");
    return value ? value->get<double>() : fallback;
}

double JsonFields::numberIn(const std::string& key, double fallback, double low, double high) {
    const double value = number(key, fallback);
    // Both ends are allowed. The fallback goes through the same test, so a caller whose fallback
    // lies outside the range gets an error for a key that was never written.
    if (value < low || value > high) {
        std::ostringstream message;
        message << whereOf(key) << ": " << value << " is outside " << low << ".." << high;
        throw ToolError(message.str());
    }
    return value;
}

int JsonFields::integer(const std::string& key, int fallback) {
    const nlohmann::json* value = checked(key, isInt32, "a 32-bit integer");
    return value ? value->get<int>() : fallback;
}

bool JsonFields::flag(const std::string& key, bool fallback) {
    const nlohmann::json* value = checked(
        key, [](const nlohmann::json& v) { return v.is_boolean(); }, "true or false");
    return value ? value->get<bool>() : fallback;
}

std::string JsonFields::text(const std::string& key, const std::string& fallback) {
    const nlohmann::json* value = checked(
        key, [](const nlohmann::json& v) { return v.is_string(); }, "a string");
    return value ? value->get<std::string>() : fallback;
}

int JsonFields::color(const std::string& key, unsigned fallback) {
    if (!has(key)) {
        // This path returns before text() can record the key, so it is recorded by hand.
        m_read.insert(key);
        return static_cast<int>(fallback);
    }
    const std::string value = text(key, "");
    // The search starts after the '#'. For a lone "#" it would find nothing wrong, which the size
    // test rules out.
    const bool hex = value.size() > 1 &&
                     value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (value.empty() || value[0] != '#' || !hex || (value.size() != 7 && value.size() != 9)) {
        throw ToolError(whereOf(key) + ": \"" + value + "\" is not a colour #RRGGBB or #AARRGGBB");
    }
    const auto bits = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
    // Six digits get an opaque alpha, so "#FF8000" becomes 0xFFFF8000, while eight digits such as
    // "#80FF8000" keep their own.
    return static_cast<int>(value.size() == 7 ? 0xFF000000u | bits : bits);
}

int JsonFields::choice(const std::string& key, std::initializer_list<const char*> names,
                       int fallback) {
    // The fallback is handed back as it is, without a check that it is a valid position in
    // `names`.
    if (!has(key)) {
        m_read.insert(key);
        return fallback;
    }
    const std::string value = text(key, "");
    int position = 0;
    std::string known;
    for (const char* name : names) {
        if (value == name) {
            return position;
        }
        // `position` counts the names passed and also picks the separator, so only the first name
        // goes without a comma. For "ccw" and "cw", the value "cw" returns 1, and an unknown value
        // ends with both names listed.
        known += (position++ ? ", \"" : "\"") + std::string(name) + "\"";
    }
    throw ToolError(whereOf(key) + ": \"" + value + "\" is not one of " + known);
}

// Hands out the raw value for callers that check its shape themselves, with the key recorded as
// read.
const nlohmann::json* JsonFields::member(const std::string& key) {
    return find(key);
}

// Meaningful only after all reads are done, because a key that is read later would be reported
// here. The first unknown key ends the check.
void JsonFields::finish() const {
    for (const auto& [key, value] : m_object.items()) {
        if (!m_read.contains(key)) {
            throw ToolError(m_where + ": unknown key \"" + key + "\"");
        }
    }
}

} // namespace kxemu::m3gwrite
