// Recursive-descent parsing of the facts files (trusted test data: no depth limit needed).
#include "m3gload/support/Json.h"

#include <cstdlib>
#include <stdexcept>

namespace kxemu::test {

// Turns JSON text into a tree of Json values in one pass. Json::parse() calls value(), which picks
// a branch by the next character and calls itself again through items() and members() for nested
// content, and then end(), which rejects leftover text. The methods share the cursor `m_at`, and
// each leaves it just past what it has read. Bad input throws with the cursor's offset, so no
// partial tree is returned.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : m_text(text) {}

    Json value() {
        skipSpace();
        Json result;
        const char c = peek();
        if (c == '{') {
            result.m_kind = Json::Kind::Object;
            members(result);
        } else if (c == '[') {
            result.m_kind = Json::Kind::List;
            items(result);
        } else if (c == '"') {
            result.m_kind = Json::Kind::Text;
            result.m_text = string();
        } else if (literal("true") || literal("false")) {
            result.m_kind = Json::Kind::Boolean;
            // literal() has already moved past the word, so the letters before the cursor tell
            // which one matched: "true" ends in "ue", "false" in "se".
            result.m_boolean = m_text[m_at - 1] == 'e' && m_text[m_at - 2] == 'u';
        } else if (literal("null")) {
            result.m_kind = Json::Kind::Null;
        } else {
            result.m_kind = Json::Kind::Number;
            char* end = nullptr;
            result.m_number = std::strtod(m_text.c_str() + m_at, &end);
            // strtod leaves `end` at its starting point when it can read no number, which also
            // catches unknown words and an early end of the text.
            if (end == m_text.c_str() + m_at) {
                fail("a value");
            }
            m_at = static_cast<std::size_t>(end - m_text.c_str());
        }
        return result;
    }

    void end() {
        skipSpace();
        if (m_at != m_text.size()) {
            fail("the end");
        }
    }

private:
    // Held by reference, so the text must outlive the parser.
    const std::string& m_text;
    std::size_t m_at = 0;

    [[noreturn]] void fail(const char* wanted) const {
        throw std::runtime_error("JSON: expected " + std::string(wanted) + " at " +
                                 std::to_string(m_at));
    }
    // Gives '\0' at the end of the text, so callers can test the next character without a bounds
    // check.
    char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    void skipSpace() {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
            ++m_at;
        }
    }
    void expect(char c) {
        skipSpace();
        if (peek() != c) {
            fail(std::string(1, c).c_str());
        }
        ++m_at;
    }
    // Moves the cursor only on a match, which lets value() try one word after another from the
    // same place.
    bool literal(const char* word) {
        const std::string w(word);
        if (m_text.compare(m_at, w.size(), w) == 0) {
            m_at += w.size();
            return true;
        }
        return false;
    }
    // Escapes other than \" and \\ do not occur in the facts files.
    std::string string() {
        expect('"');
        std::string out;
        while (peek() != '"') {
            if (peek() == '\0') {
                fail("a closing quote");
            }
            // Steps over the backslash so that the next character is taken as it is; an escaped
            // quote therefore does not end the string.
            if (peek() == '\\') {
                ++m_at;
            }
            out.push_back(m_text[m_at++]);
        }
        ++m_at;
        return out;
    }
    void items(Json& list) {
        expect('[');
        skipSpace();
        if (peek() == ']') {
            ++m_at;
            return;
        }
        do {
            list.m_items.push_back(value());
            skipSpace();
        } while (peek() == ',' && ++m_at);
        expect(']');
    }
    void members(Json& object) {
        expect('{');
        skipSpace();
        if (peek() == '}') {
            ++m_at;
            return;
        }
        do {
            skipSpace();
            std::string key = string();
            expect(':');
            // Duplicate keys are all kept, in file order.
            object.m_members.emplace_back(std::move(key), value());
            skipSpace();
        } while (peek() == ',' && ++m_at);
        expect('}');
    }
};

Json Json::parse(const std::string& text) {
    JsonParser parser(text);
    Json result = parser.value();
    parser.end();
    return result;
}

// Searches in file order, so the first of two equal keys wins: {"a":1,"a":2} gives 1 for "a". A
// value that is not an object has no members and throws too.
const Json& Json::operator[](const std::string& key) const {
    for (const auto& [name, value] : m_members) {
        if (name == key) {
            return value;
        }
    }
    throw std::out_of_range("JSON: no member " + key);
}

} // namespace kxemu::test
