// java.lang.String: an immutable, nullable string of UTF-16 code units. Lengths, offsets and
// charAt count UTF-16 units as Java does. Copies share the same characters.
//
// Unlike Java, == compares contents (null equals only null); equals() does the same.
#pragma once

#include "java/lang/types.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace java::lang {

template <class T> class Array;

class String {
public:
    String() = default; // null
    String(std::nullptr_t) {}
    String(const char* utf8);
    String(const std::string& utf8);
    String(std::string_view utf8);
    String(std::u16string units);
    String(const char16_t* units);
    // The characters of a char array, as new String(char[], offset, count).
    String(const Array<jchar>& chars, jint offset, jint count);

    bool isNull() const { return !m_units; }
    jint length() const;
    bool isEmpty() const { return length() == 0; }
    jchar charAt(jint index) const;
    String substring(jint begin) const;
    String substring(jint begin, jint end) const;
    jint indexOf(jchar ch, jint from = 0) const;
    jint indexOf(const String& str, jint from = 0) const;
    jint lastIndexOf(jchar ch) const;
    jint lastIndexOf(const String& str) const;
    bool equals(const String& other) const;
    bool equalsIgnoreCase(const String& other) const;
    jint compareTo(const String& other) const;
    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    String trim() const;
    String toLowerCase() const;
    String toUpperCase() const;
    String replace(jchar from, jchar to) const;
    jint hashCode() const;
    Array<jchar> toCharArray() const;
    // UTF-8 bytes, the default character set of the host.
    Array<jbyte> getBytes() const;

    // UTF-8 text; a null string gives "null" as Java prints it.
    std::string toStdString() const;
    // The UTF-16 units; empty for null.
    const std::u16string& units() const;

    static String valueOf(jint value);
    static String valueOf(jlong value);
    static String valueOf(jdouble value);
    static String valueOf(jchar value);
    static String valueOf(bool value);

    friend bool operator==(const String& a, const String& b) { return a.equals(b); }
    friend bool operator==(const String& a, std::nullptr_t) { return a.isNull(); }

private:
    std::shared_ptr<const std::u16string> m_units;
    void requireNotNull() const;
};

// Java's + on strings: null operands print as "null", numbers in Java's decimal form.
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, jchar c);
String operator+(const String& a, char c);
String operator+(const String& a, bool b);
template <class T>
requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
         !std::same_as<T, char16_t>) String
operator+(const String& a, T n) {
    return a + String::valueOf(static_cast<jlong>(n));
}
template <class T>
requires(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
         !std::same_as<T, char16_t>) String
operator+(T n, const String& a) {
    return String::valueOf(static_cast<jlong>(n)) + a;
}
template <std::floating_point T> String operator+(const String& a, T d) {
    return a + String::valueOf(static_cast<jdouble>(d));
}
inline String& operator+=(String& a, const String& b) {
    return a = a + b;
}

} // namespace java::lang

template <> struct std::hash<java::lang::String> {
    std::size_t operator()(const java::lang::String& s) const noexcept {
        return std::hash<std::u16string>()(s.units());
    }
};
