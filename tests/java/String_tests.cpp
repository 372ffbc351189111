/*
 * Checks the Java string and integer semantics that callers rely on: null as distinct from empty,
 * indexes counted in UTF-16 units, and numbers printed and parsed as Java does. Most cases build a
 * String from a literal, run one operation and compare the result directly or as UTF-8 through
 * toStdString(). Misuse must surface as the matching Java exception.
 */
#include "java/lang.h"

#include <gtest/gtest.h>

using namespace java::lang;

TEST(String, NullAndEmptyAreDifferent) {
    String null;
    String empty("");
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0);
    EXPECT_THROW(null.length(), NullPointerException);
    EXPECT_FALSE(null.equals(empty));
    EXPECT_TRUE(null == nullptr);
    // A null operand is appended as the text null, where length() above throws.
    EXPECT_EQ((String("a") + null).toStdString(), "anull");
}

TEST(String, CountsUtf16UnitsLikeJava) {
    // U+1F600 is a surrogate pair in UTF-16: two units, as Java's length() reports.
    String s("a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(s.length(), 4);
    EXPECT_EQ(s.charAt(1), u'\u00e9');
    // The high surrogate: 0x1F600 − 0x10000 = 0xF600, whose top ten bits 0x3D are added to 0xD800.
    EXPECT_EQ(s.charAt(2), 0xD83D);
    EXPECT_EQ(s.toStdString(), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_THROW(s.charAt(4), StringIndexOutOfBoundsException);
}

TEST(String, SearchAndSlice) {
    String s("MIDlet-1: Coral Leap, /icon.png, Brennic");
    EXPECT_EQ(s.indexOf(String("MIDlet-1:")), 0);
    const jint first = s.indexOf(u',', 1);
    // first is 20; starting at first itself would find the same comma again, while starting at 21
    // finds the one at 31.
    const jint second = s.indexOf(u',', first + 1);
    EXPECT_EQ(s.substring(second + 1).trim(), String("Brennic"));
    EXPECT_EQ(s.indexOf(String("nope")), -1);
    EXPECT_EQ(s.lastIndexOf(u','), second);
    EXPECT_THROW(s.substring(5, 2), StringIndexOutOfBoundsException);
    EXPECT_TRUE(s.startsWith("MIDlet"));
    EXPECT_TRUE(s.endsWith("Brennic"));
    EXPECT_FALSE(String("ab").startsWith("abc"));
}

TEST(String, ConcatenatesNumbersAsJavaPrintsThem) {
    EXPECT_EQ((String("Canvas: ") + 240 + "x" + 320).toStdString(), "Canvas: 240x320");
    EXPECT_EQ((String("v") + -7).toStdString(), "v-7");
    EXPECT_EQ((String("") + 1.0).toStdString(), "1.0");
    EXPECT_EQ((String("") + 0.5f).toStdString(), "0.5");
    EXPECT_EQ((String("") + true).toStdString(), "true");
    // The additions run left to right from a String, so the two characters are appended as
    // characters, not summed as codes.
    EXPECT_EQ((String("") + 'c' + u'd').toStdString(), "cd");
}

TEST(String, HashCodeMatchesJava) {
    // Values from Java: "hello".hashCode(), "".hashCode(), "KorvexEmu".hashCode().
    EXPECT_EQ(String("hello").hashCode(), 99162322);
    EXPECT_EQ(String("").hashCode(), 0);
    // This string's hash is exactly the smallest int, so the sum has to wrap modulo 2^32 as Java's
    // does.
    EXPECT_EQ(String("polygenelubricants").hashCode(), static_cast<jint>(0x80000000u));
}

TEST(String, CompareToMatchesJava) {
    // Values from Java's String.compareTo: the difference of the first differing UTF-16 units
    // (as unsigned chars), else of the lengths. Surrogates are compared as units, so a
    // supplementary character sorts below U+FF61 although its code point is higher.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        jint expected;
    };
    const Case cases[] = {
        {u"abc", u"abcde", -2},
        {u"abcde", u"abc", 2},
        {u"", u"a", -1},
        {u"apple", u"apricot", -2},
        {u"b", u"a", 1},
        {u"Z", u"a", -7},
        {u"hello", u"hello", 0},
        {u"", u"", 0},
        {u"\u00e9", u"e", 132},
        {u"\uffff", u"a", 65438},
        {u"\U0001F600", u"\uFF61", -10020},
        {u"\uFF61", u"\U0001F600", 10020},
        {u"a\U0001F600", u"a\U0001F601", -1},
        {u"\U0001F600", u"\U0001F600!", -1},
    };
    for (const Case& c : cases) {
        const String a(c.a);
        const String b(c.b);
        // For the surrogate case the units are 0xD83D − 0xFF61 = 55357 − 65377 = −10020.
        EXPECT_EQ(a.compareTo(b), c.expected) << a.toStdString() << " vs " << b.toStdString();
    }
    EXPECT_THROW(String("a").compareTo(String()), NullPointerException);
    EXPECT_THROW(String().compareTo(String("a")), NullPointerException);
}

TEST(Integer, ParseIntFollowsJavaRules) {
    EXPECT_EQ(Integer::parseInt("240"), 240);
    EXPECT_EQ(Integer::parseInt("-21"), -21);
    EXPECT_EQ(Integer::parseInt("+7"), 7);
    EXPECT_EQ(Integer::parseInt("-2147483648"), Integer::MIN_VALUE);
    EXPECT_EQ(Integer::parseInt("ff", 16), 255);
    // Spaces are not trimmed and a 0x prefix is not understood. 2147483648 is one past the largest
    // int, although the same digits with a minus sign parse above.
    for (const char* bad : {"", "-", "abc", " 1", "1 ", "2147483648", "1.5", "0x10"}) {
        EXPECT_THROW(Integer::parseInt(bad), NumberFormatException) << bad;
    }
    EXPECT_THROW(Integer::parseInt(String()), NumberFormatException);
    EXPECT_EQ(Integer::toHexString(-1).toStdString(), "ffffffff");
}
