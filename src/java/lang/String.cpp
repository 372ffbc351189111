/*
 * Implements an immutable string as a shared pointer to constant UTF-16 units, where an empty
 * pointer means null. UTF-8 input is decoded on construction and encoded again only by getBytes
 * and toStdString. Methods that change text build a new buffer, so strings sharing the old one are
 * unaffected. Most queries throw NullPointerException on a null string, while equality,
 * concatenation, units() and toStdString() accept one.
 */
#include "java/lang/String.h"

#include "java/lang/Array.h"
#include "java/lang/Exceptions.h"

#include <charconv>
#include <cmath>

namespace java::lang {

namespace {

// Gives units() something to refer to when the string is null.
const std::u16string kEmpty;

// Standard UTF-8 to UTF-16; invalid bytes become U+FFFD as Java's decoder does.
std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // A byte never produces more than one unit, and four bytes produce at most two, so the input
    // size is enough.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        char32_t cp = 0xFFFD;
        size_t extra = 0;
        // The lead byte's high bits tell how many continuation bytes follow, and its low bits
        // start the code point. A stray continuation byte matches no branch and stays invalid.
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
        }
        bool valid = b0 < 0x80 || extra > 0;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= in.size() || (static_cast<unsigned char>(in[i + k]) & 0xC0) != 0x80) {
                valid = false;
                // Only the continuation bytes already accepted are skipped, so the offending byte
                // is read again as a new lead. E2 82 41 gives one U+FFFD and then "A".
                extra = k - 1;
            } else {
                // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) |
                // 0x29 = 0xE9.
                cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
            }
        }
        i += extra + 1;
        if (!valid || cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        // Code points beyond 16 bits need a surrogate pair: U+1F600 leaves 0xF600, whose top bits
        // 0x3D give D83D and low ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Picks the shortest form for the value and spreads its bits six at a time after the lead byte:
// U+20AC becomes E2 82 AC. Surrogates must be resolved by the caller first.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf16ToUtf8(const std::u16string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        const bool high = cp >= 0xD800 && cp < 0xDC00;
        if (high && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000) {
            // Reverses the split made when decoding: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The index then moves on, so the low half is not handled again as a lone
            // surrogate.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = '?'; // a lone surrogate, as Java's encoder writes it
        }
        appendUtf8(out, cp);
    }
    return out;
}

// Only A to Z change; any other unit passes through, so the length stays the same and surrogate
// pairs stay intact.
char16_t toLowerUnit(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}
char16_t toUpperUnit(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

} // namespace

// A null pointer makes a null string, whereas "" makes an empty one; the two are not equal.
String::String(const char* utf8) {
    if (utf8 != nullptr) {
        m_units = std::make_shared<const std::u16string>(utf8ToUtf16(utf8));
    }
}
String::String(const std::string& utf8)
    : m_units(std::make_shared<const std::u16string>(utf8ToUtf16(utf8))) {}
String::String(std::string_view utf8)
    : m_units(std::make_shared<const std::u16string>(utf8ToUtf16(utf8))) {}
String::String(std::u16string units)
    : m_units(std::make_shared<const std::u16string>(std::move(units))) {}
String::String(const char16_t* units) {
    if (units != nullptr) {
        m_units = std::make_shared<const std::u16string>(units);
    }
}
String::String(const Array<jchar>& chars, jint offset, jint count) {
    // Compared by subtraction so that offset plus count cannot overflow. A range of zero units at
    // the very end is allowed.
    if (offset < 0 || count < 0 || offset > chars.length() - count) {
        throw StringIndexOutOfBoundsException("offset " + String::valueOf(offset) + ", count " +
                                              String::valueOf(count) + ", length " +
                                              String::valueOf(chars.length()));
    }
    m_units = std::make_shared<const std::u16string>(chars.data() + offset, count);
}

void String::requireNotNull() const {
    if (!m_units) {
        throw NullPointerException("String is null");
    }
}

// The reference is valid only while some String still shares these characters, so don't keep one
// taken from a temporary.
const std::u16string& String::units() const {
    return m_units ? *m_units : kEmpty;
}

jint String::length() const {
    requireNotNull();
    return static_cast<jint>(m_units->size());
}

jchar String::charAt(jint index) const {
    // The test on zero comes first because a negative index would turn into a huge unsigned one at
    // the lookup.
    if (index < 0 || index >= length()) {
        throw StringIndexOutOfBoundsException("index " + String::valueOf(index) + ", length " +
                                              String::valueOf(length()));
    }
    return (*m_units)[index];
}

String String::substring(jint begin) const {
    return substring(begin, length());
}

String String::substring(jint begin, jint end) const {
    // An end equal to the length and a begin equal to end are both valid; the latter gives an
    // empty string. A null string fails in length() before any character is touched.
    if (begin < 0 || end > length() || begin > end) {
        throw StringIndexOutOfBoundsException("begin " + String::valueOf(begin) + ", end " +
                                              String::valueOf(end) + ", length " +
                                              String::valueOf(length()));
    }
    return String(m_units->substr(begin, end - begin));
}

jint String::indexOf(jchar ch, jint from) const {
    requireNotNull();
    // A negative start means the beginning. It has to be replaced, since converted to the unsigned
    // position it would lie past any text; a start beyond the end simply finds nothing.
    const auto pos = m_units->find(ch, from < 0 ? 0 : from);
    return pos == std::u16string::npos ? -1 : static_cast<jint>(pos);
}

jint String::indexOf(const String& str, jint from) const {
    requireNotNull();
    str.requireNotNull();
    // An empty needle is found even past the end, at the length itself: "abc".indexOf("", 9) is 3.
    // The library search would report no match there.
    if (from > length()) {
        return str.length() == 0 ? length() : -1;
    }
    const auto pos = m_units->find(*str.m_units, from < 0 ? 0 : from);
    return pos == std::u16string::npos ? -1 : static_cast<jint>(pos);
}

jint String::lastIndexOf(jchar ch) const {
    requireNotNull();
    const auto pos = m_units->rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<jint>(pos);
}

jint String::lastIndexOf(const String& str) const {
    requireNotNull();
    str.requireNotNull();
    const auto pos = m_units->rfind(*str.m_units);
    return pos == std::u16string::npos ? -1 : static_cast<jint>(pos);
}

bool String::equals(const String& other) const {
    // Two nulls are equal and a null never equals a non-null string, so no exception is thrown
    // here.
    if (!m_units || !other.m_units) {
        return !m_units && !other.m_units;
    }
    // Copies share one buffer, so the pointer test spares them the comparison of contents.
    return m_units == other.m_units || *m_units == *other.m_units;
}

bool String::equalsIgnoreCase(const String& other) const {
    // One exit serves three cases: both null gives true, while one null or two different lengths
    // give false. The loop can then index both strings alike.
    if (!m_units || !other.m_units || m_units->size() != other.m_units->size()) {
        return !m_units && !other.m_units;
    }
    for (size_t i = 0; i < m_units->size(); ++i) {
        if (toUpperUnit((*m_units)[i]) != toUpperUnit((*other.m_units)[i])) {
            return false;
        }
    }
    return true;
}

jint String::compareTo(const String& other) const {
    requireNotNull();
    other.requireNotNull();
    const auto& a = *m_units;
    const auto& b = *other.m_units;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            // Units are widened before subtracting, so the difference can be negative: "abc"
            // against "abd" gives -1. When one string is a prefix of the other, the lengths
            // decide: "ab" against "abcd" gives -2.
            return static_cast<jint>(a[i]) - static_cast<jint>(b[i]);
        }
    }
    return static_cast<jint>(a.size()) - static_cast<jint>(b.size());
}

bool String::startsWith(const String& prefix) const {
    requireNotNull();
    prefix.requireNotNull();
    // The compared count is cut to this string's size, so a longer prefix compares unequal instead
    // of throwing.
    return m_units->compare(0, prefix.m_units->size(), *prefix.m_units) == 0 &&
           m_units->size() >= prefix.m_units->size();
}

bool String::endsWith(const String& suffix) const {
    requireNotNull();
    suffix.requireNotNull();
    const auto& s = *m_units;
    const auto& x = *suffix.m_units;
    // The size test must come first: with a longer suffix the unsigned subtraction would wrap and
    // compare would throw.
    return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

String String::trim() const {
    requireNotNull();
    size_t begin = 0;
    size_t end = m_units->size();
    // Every unit up to the space counts as blank, tabs and line breaks included. In an all-blank
    // string begin reaches end, and the result is empty.
    while (begin < end && (*m_units)[begin] <= u' ') {
        ++begin;
    }
    while (end > begin && (*m_units)[end - 1] <= u' ') {
        --end;
    }
    return String(m_units->substr(begin, end - begin));
}

String String::toLowerCase() const {
    requireNotNull();
    std::u16string out(*m_units);
    for (auto& c : out) {
        c = toLowerUnit(c);
    }
    return String(std::move(out));
}

String String::toUpperCase() const {
    requireNotNull();
    std::u16string out(*m_units);
    for (auto& c : out) {
        c = toUpperUnit(c);
    }
    return String(std::move(out));
}

String String::replace(jchar from, jchar to) const {
    requireNotNull();
    std::u16string out(*m_units);
    for (auto& c : out) {
        c = (c == from) ? to : c;
    }
    return String(std::move(out));
}

jint String::hashCode() const {
    requireNotNull();
    // Unsigned arithmetic makes wrap-around well defined on long text. "ab" gives 31 * 97 + 98 =
    // 3105.
    std::uint32_t h = 0;
    for (char16_t c : *m_units) {
        h = 31 * h + c;
    }
    return static_cast<jint>(h);
}

Array<jchar> String::toCharArray() const {
    requireNotNull();
    // A fresh array, so changing its elements cannot alter this string.
    Array<jchar> out(length());
    std::copy(m_units->begin(), m_units->end(), out.data());
    return out;
}

Array<jbyte> String::getBytes() const {
    requireNotNull();
    const std::string utf8 = utf16ToUtf8(*m_units);
    // Sized from the encoded text, which can be longer than length(): one unit takes up to three
    // bytes.
    Array<jbyte> out(static_cast<jint>(utf8.size()));
    std::copy(utf8.begin(), utf8.end(), out.data());
    return out;
}

std::string String::toStdString() const {
    return m_units ? utf16ToUtf8(*m_units) : "null";
}

String String::valueOf(jint value) {
    return valueOf(static_cast<jlong>(value));
}
String String::valueOf(jlong value) {
    return String(std::to_string(value));
}
String String::valueOf(jchar value) {
    return String(std::u16string(1, value));
}
String String::valueOf(bool value) {
    return String(value ? "true" : "false");
}

String String::valueOf(jdouble value) {
    // NaN and the infinities are handled first because to_chars would spell them "nan" and "inf".
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the end comes from the returned pointer.
    std::string text(buf, res.ptr);
    // Java always shows a fraction: 1.0, not 1.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return String(text);
}

String operator+(const String& a, const String& b) {
    // Starts from a copy of the left operand, so appending leaves the original buffer alone.
    std::u16string out = a.isNull() ? u"null" : a.units();
    out += b.isNull() ? u"null" : b.units();
    return String(std::move(out));
}
// A null pointer turns into a null string and so prints as "null".
String operator+(const String& a, const char* b) {
    return a + String(b);
}
String operator+(const char* a, const String& b) {
    return String(a) + b;
}
String operator+(const String& a, jchar c) {
    return a + String::valueOf(c);
}
String operator+(const String& a, char c) {
    return a + String::valueOf(static_cast<jchar>(c));
}
String operator+(const String& a, bool b) {
    return a + String::valueOf(b);
}

} // namespace java::lang
