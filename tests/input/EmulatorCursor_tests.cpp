// The mouse cursor: shown, hidden, or the game's picture with its hot spot.
#include "support/HostFixture.h"

using javax::microedition::lcdui::Image;
using kxtest::RecordedCursor;

namespace {

using Cursors = kxtest::HostFixture;

// Follows the cursors that the emulator hands to the window, in order, and checks that a new one
// is set only when something changes. The helper gives the recorded kind, or "none" when the
// pointer is null or of another type.
std::string what(const std::shared_ptr<kxemu::platform::Cursor>& cursor) {
    const auto* recorded = dynamic_cast<const RecordedCursor*>(cursor.get());
    return recorded ? recorded->what : "none";
}

TEST_F(Cursors, ShowAndHideChangeTheCursorOnlyOnAChange) {
    emulator->setupWindow(false);
    emulator->showCursor(true);
    // The cursor is visible from the start, so showing it changes nothing.
    EXPECT_TRUE(cursors.set.empty());
    emulator->hideCursor();
    emulator->hideCursor();
    ASSERT_EQ(cursors.set.size(), 1u);
    // The invisible cursor: a fully transparent 16 x 16 picture.
    const auto* invisible = dynamic_cast<const RecordedCursor*>(cursors.set[0].get());
    ASSERT_TRUE(invisible);
    EXPECT_EQ(invisible->picture.width(), 16);
    // The top byte of a pixel is its alpha.
    EXPECT_EQ(invisible->picture.row(7)[7] >> 24, 0u);
    emulator->showCursor(true);
    emulator->showCursor(true);
    ASSERT_EQ(cursors.set.size(), 2u);
    EXPECT_EQ(what(cursors.set[1]), "default");
}

TEST_F(Cursors, GameCursorIsMadeFromTheImageAndComesBackAfterHiding) {
    emulator->setupWindow(false);
    std::shared_ptr<Image> img = Image::createImage(3, 2);
    auto g = img->getGraphics();
    g->setColor(0xFF0000);
    g->fillRect(1, 1, 1, 1);
    emulator->setCursor(img, 1, 1);
    ASSERT_EQ(cursors.set.size(), 1u);
    const auto* custom = dynamic_cast<const RecordedCursor*>(cursors.set[0].get());
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->hotX, 1);
    EXPECT_EQ(custom->hotY, 1);
    EXPECT_EQ(custom->picture.width(), 3);
    EXPECT_EQ(custom->picture.row(1)[1], 0xFFFF0000u);
    // A pixel the test never drew: the new image starts out opaque white.
    EXPECT_EQ(custom->picture.row(0)[0], 0xFFFFFFFFu);
    emulator->hideCursor();
    emulator->showCursor(true);
    ASSERT_EQ(cursors.set.size(), 3u);
    // The very same object comes back, so the picture is not converted a second time.
    EXPECT_EQ(cursors.set[2], cursors.set[0]);
    emulator->setCursor(img);
    // Setting the same image again does count as a change, and without coordinates the hot spot is
    // 0.
    ASSERT_EQ(cursors.set.size(), 4u);
    EXPECT_EQ(dynamic_cast<const RecordedCursor*>(cursors.set[3].get())->hotX, 0);
}

} // namespace
