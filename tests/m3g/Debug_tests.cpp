// Debug's tag switches and the traces' float text; the 3D classes stay silent unless a tag is on.
#include "m3g/Debug.h"
#include "m3g/Group.h"
#include "m3g/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using javax::microedition::m3g::Debug;

namespace {

// The capture starts before the first group is made, so a trace printed with no tag on would show
// up in the compared text. The first addChild is silent but still takes index 0, which is why the
// traced one reports index 1.
TEST(Debug, PrintsOnlyEnabledTags) {
    testing::internal::CaptureStdout();
    auto group = std::make_shared<javax::microedition::m3g::Group>();
    group->addChild(std::make_shared<javax::microedition::m3g::Group>());
    Debug::println("Node", "hidden");
    Debug::enable("Group");
    group->addChild(std::make_shared<javax::microedition::m3g::Group>());
    Debug::println("Node", "still hidden");
    Debug::enableAll();
    Debug::println("Node", "shown");
    Debug::disableAll();
    Debug::println("Group", "hidden again");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Group:Added node to index:1\nNode:shown\n");
    EXPECT_FALSE(Debug::isEnabled("Group"));
}

TEST(Debug, FloatTextReadsBackExactly) {
    // Each text is short yet reads back to the same float: 0.1f gives 0.1, not its longer exact
    // value. As in Java, very large and very small magnitudes switch to an exponent.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1.0"}, {0.99609375f, "0.99609375"}, {-0.5f, "-0.5"}, {1e-7f, "1.0E-7"},
        {0.1f, "0.1"}, {3e10f, "3.0E10"},           {NAN, "NaN"},    {-INFINITY, "-Infinity"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Debug::floatText(value), text);
    }
}

TEST(Debug, TransformDumpPrintsRows) {
    javax::microedition::m3g::Transform t;
    t.postTranslate(1, 2.5f, 3);
    testing::internal::CaptureStdout();
    t.dump();
    // The translation sits in the last column, and each row ends in a space before its newline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "1.0 0.0 0.0 1.0 \n0.0 1.0 0.0 2.5 \n0.0 0.0 1.0 3.0 \n0.0 0.0 0.0 1.0 \n");
}

} // namespace
