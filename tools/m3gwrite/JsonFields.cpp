// Typed, checked reading of one object of the scene description.
#include "JsonFields.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace kxemu::m3gwrite {

JsonFields::JsonFields(const nlohmann::json& object, std::string where)
    : m_object(object), m_where(std::move(where)) {
    if (!m_object.is_object()) {
        throw ToolError(m_where + ": needs a JSON object {...}");
    }
}

const nlohmann::json* JsonFields::find(const std::string& key) {
    m_read.insert(key);
    const auto found = m_object.find(key);
    return found == m_object.end() ? nullptr : &*found;
}

namespace {

bool isInt32(const nlohmann::json& value) {
    return value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
           value.get<long long>() <= INT32_MAX;
}

} // namespace

const nlohmann::json* JsonFields::arrayOf(const std::string& key, std::size_t count,
                                          bool integers) {
    const nlohmann::json* value = find(key);
    if (!value) {
        return nullptr;
    }
    const bool fits =
        value->is_array() && value->size() == count &&
        std::all_of(value->begin(), value->end(), [integers](const nlohmann::json& item) {
            return integers ? isInt32(item) : item.is_number();
        });
    if (!fits) {
        throw ToolError(whereOf(key) + ": needs an array of " + std::to_string(count) +
                        (integers ? " integers" : " numbers"));
    }
    return value;
}

std::string JsonFields::whereOf(const std::string& key) const {
    return m_where + "." + key;
}

ToolError JsonFields::error(const std::string& message) const {
    return ToolError(m_where + ": " + message);
}

double JsonFields::number(const std::string& key, double fallback) {
    const nlohmann::json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (!value->is_number()) {
        throw ToolError(whereOf(key) + ": needs a number");
    }
    return value->get<double>();
}

double JsonFields::numberIn(const std::string& key, double fallback, double low, double high) {
    const double value = number(key, fallback);
    if (value < low || value > high) {
        std::ostringstream message;
        message << whereOf(key) << ": " << value << " is outside " << low << ".." << high;
        throw ToolError(message.str());
    }
    return value;
}

int JsonFields::integer(const std::string& key, int fallback) {
    const nlohmann::json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (!isInt32(*value)) {
        throw ToolError(whereOf(key) + ": needs a 32-bit integer");
    }
    return value->get<int>();
}

bool JsonFields::flag(const std::string& key, bool fallback) {
    const nlohmann::json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (!value->is_boolean()) {
        throw ToolError(whereOf(key) + ": needs true or false");
    }
    return value->get<bool>();
}

std::string JsonFields::text(const std::string& key, const std::string& fallback) {
    const nlohmann::json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (!value->is_string()) {
        throw ToolError(whereOf(key) + ": needs a string");
    }
    return value->get<std::string>();
}

int JsonFields::color(const std::string& key, unsigned fallback) {
    if (!has(key)) {
        m_read.insert(key);
        return static_cast<int>(fallback);
    }
    const std::string value = text(key, "");
    const bool hex = value.size() > 1 &&
                     value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (value.empty() || value[0] != '#' || !hex || (value.size() != 7 && value.size() != 9)) {
        throw ToolError(whereOf(key) + ": \"" + value + "\" is not a colour #RRGGBB or #AARRGGBB");
    }
    const auto bits = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
    return static_cast<int>(value.size() == 7 ? 0xFF000000u | bits : bits);
}

int JsonFields::choice(const std::string& key, std::initializer_list<const char*> names,
                       int fallback) {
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
        known += (position++ ? ", \"" : "\"") + std::string(name) + "\"";
    }
    throw ToolError(whereOf(key) + ": \"" + value + "\" is not one of " + known);
}

const nlohmann::json* JsonFields::member(const std::string& key) {
    return find(key);
}

void JsonFields::finish() const {
    for (const auto& [key, value] : m_object.items()) {
        if (!m_read.contains(key)) {
            throw ToolError(m_where + ": unknown key \"" + key + "\"");
        }
    }
}

} // namespace kxemu::m3gwrite
