// A small JSON reader for the corpus facts files: objects, arrays, strings, numbers, true,
// false and null, enough to compare loaded scenes with what an independent reader found.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kxemu::test {

class Json {
public:
    enum class Kind { Null, Boolean, Number, Text, List, Object };

    // Throws std::runtime_error on malformed input.
    static Json parse(const std::string& text);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    double number() const { return m_number; }
    int integer() const { return static_cast<int>(m_number); }
    bool boolean() const { return m_boolean; }
    const std::string& text() const { return m_text; }
    const std::vector<Json>& items() const { return m_items; }
    // The member `key` of an object; throws std::out_of_range when it has none.
    const Json& operator[](const std::string& key) const;

private:
    Kind m_kind = Kind::Null;
    double m_number = 0;
    bool m_boolean = false;
    std::string m_text;
    std::vector<Json> m_items;
    std::vector<std::pair<std::string, Json>> m_members;

    friend class JsonParser;
};

} // namespace kxemu::test
