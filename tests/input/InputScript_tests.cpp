// The -input script format: events by frame, key names with spaces, mouse buttons, and the
// line numbers of what is wrong.
#include "host/InputScript.h"
#include "java/io.h"

#include <gtest/gtest.h>

using kxemu::InputScript;
using Kind = kxemu::platform::InputEvent::Kind;

// Frames may hold several events, which keep the order of their lines. Comments, blank lines and
// spaces around a line are ignored.
TEST(InputScript, ReadsEveryEventKindInOrderPerFrame) {
    const InputScript script = InputScript::parse("# a comment\n"
                                                  "\n"
                                                  "3 key Keypad 5\n"
                                                  "3 key-press Left Shift\n"
                                                  "  7 mouse-press 25 9 right  \n"
                                                  "7 mouse-drag 30 -2\n"
                                                  "8 mouse-move 1 2\n"
                                                  "8 mouse-release 25 9\n"
                                                  "9 wheel -2\n"
                                                  "12 focus-lost\n"
                                                  "12 focus-gained\n"
                                                  "12 key-release A\n");
    // Ten event lines give eleven events, because "key" stands for a press and a release.
    EXPECT_EQ(script.size(), 11u);
    EXPECT_EQ(script.lastFrame(), 12);
    const auto& three = script.eventsAt(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].kind, Kind::KeyPress);
    // The key name is the whole rest of the line, so "Keypad 5" needs no quotes.
    EXPECT_EQ(three[0].keyName, "Keypad 5");
    EXPECT_EQ(three[1].kind, Kind::KeyRelease);
    EXPECT_EQ(three[1].keyName, "Keypad 5");
    EXPECT_EQ(three[2].kind, Kind::KeyPress);
    EXPECT_EQ(three[2].keyName, "Left Shift");
    const auto& seven = script.eventsAt(7);
    ASSERT_EQ(seven.size(), 2u);
    EXPECT_EQ(seven[0].kind, Kind::MousePress);
    // The button named right is number 3. A press, drag or release that names no button uses 1.
    EXPECT_EQ(seven[0].button, 3);
    EXPECT_EQ(seven[0].x, 25);
    EXPECT_EQ(seven[0].y, 9);
    // A drag has no kind of its own: it is a MouseMove with button 1, while a plain mouse-move
    // carries button 0. Negative positions are accepted, as a drag can leave the window.
    EXPECT_EQ(seven[1].kind, Kind::MouseMove);
    EXPECT_EQ(seven[1].button, 1);
    EXPECT_EQ(seven[1].y, -2);
    const auto& eight = script.eventsAt(8);
    ASSERT_EQ(eight.size(), 2u);
    EXPECT_EQ(eight[0].button, 0);
    EXPECT_EQ(eight[1].kind, Kind::MouseRelease);
    EXPECT_EQ(eight[1].button, 1);
    ASSERT_EQ(script.eventsAt(9).size(), 1u);
    EXPECT_EQ(script.eventsAt(9)[0].wheel, -2);
    const auto& twelve = script.eventsAt(12);
    ASSERT_EQ(twelve.size(), 3u);
    EXPECT_EQ(twelve[0].kind, Kind::FocusLost);
    EXPECT_EQ(twelve[1].kind, Kind::FocusGained);
    // A frame without events gives an empty list, so callers can ask for any frame between the
    // scripted ones.
    EXPECT_TRUE(script.eventsAt(4).empty());
}

TEST(InputScript, RejectsMalformedLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{"0 key A\n", "line 1: a line starts with the frame number"},
             Case{"x key A\n", "line 1: a line starts with the frame number"},
             Case{"1 key A\n2 key NoSuchKey\n", "line 2: unknown key name \"NoSuchKey\""},
             Case{"1 key\n", "line 1: a key event needs a key name"},
             Case{"1 mouse-press 3\n", "line 1: a mouse event needs the x and y position"},
             Case{"1 mouse-press 3 4 thumb\n", "line 1: unknown button \"thumb\""},
             Case{"1 mouse-move 3 4 left\n", "line 1: too many arguments"},
             Case{"1 wheel 0\n", "line 1: wheel needs a non-zero number of steps"},
             Case{"1 focus-lost now\n", "line 1: too many arguments"},
             Case{"\n\n3 jump\n", "line 3: unknown event \"jump\""},
         }) {
        try {
            InputScript::parse(c.text);
            // Reached only when parse returns, which means that a malformed line was accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const java::lang::IllegalArgumentException& error) {
            // Looks for the text anywhere in the message, so wording around it does not matter.
            EXPECT_NE(error.getMessage().toStdString().find(c.message), std::string::npos)
                << error.getMessage().toStdString();
        }
    }
}

// A file that cannot be opened is reported as an IOException, distinct from the
// IllegalArgumentException for bad content.
TEST(InputScript, MissingFileIsAnIOError) {
    EXPECT_THROW(InputScript::load("/nonexistent/script.txt"), java::io::IOException);
}
