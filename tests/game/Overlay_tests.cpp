// The Quarnel overlay breaks a long message (why the scene could not be loaded) into lines
// that fit the screen, losing no word.
#include "game/Lettering.h"
#include "game/quarnel/Overlay.h"

#include <gtest/gtest.h>

using java::lang::String;

namespace {

TEST(Overlay, ALongMessageIsBrokenIntoLinesThatFitKeepingEveryWord) {
    const auto font = Lettering::small();
    const String message =
        "Load error java.lang.NullPointerException: no resource to open for /quarnel/scene.m3g";
    const jint width = 120;
    const std::vector<String> lines = Overlay::linesOf(message, *font, width);
    ASSERT_GT(lines.size(), 1u);
    String joined = "";
    for (const String& line : lines) {
        // The one word longer than the width stands alone.
        if (line.indexOf(u' ') >= 0) {
            EXPECT_LE(font->stringWidth(line), width) << line.toStdString();
        }
        joined = joined.length() == 0 ? line : joined + " " + line;
    }
    EXPECT_EQ(joined, message);
}

TEST(Overlay, ShortAndEmptyMessages) {
    const auto font = Lettering::small();
    const std::vector<String> one = Overlay::linesOf("scene missing", *font, 200);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], String("scene missing"));
    EXPECT_TRUE(Overlay::linesOf("", *font, 200).empty());
}

} // namespace
