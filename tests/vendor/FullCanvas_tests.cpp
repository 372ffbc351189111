// Nokia's FullCanvas: a canvas like any other that refuses commands, with Nokia's key codes.
#include "vendor/nokia/ui/FullCanvas.h"

#include "host/Emulator.h"
#include "midp/lcdui/Command.h"
#include "midp/lcdui/CommandListener.h"
#include "vendor/support/DebugLog.h"

#include <gtest/gtest.h>

using com::nokia::mid::ui::FullCanvas;
using javax::microedition::lcdui::Command;
using javax::microedition::lcdui::Graphics;

namespace {

// Constructing a bare screen is all the setup these tests need: it must make the object the
// emulator's current canvas, and both command calls must then throw. The key codes are compared
// with literal numbers, since games compare against the numbers themselves. The once-only class
// line is checked in a separate process.
class Screen : public FullCanvas {
public:
    void paint(std::shared_ptr<Graphics>) override {}
};

class Listener : public javax::microedition::lcdui::CommandListener {
public:
    void commandAction(std::shared_ptr<Command>,
                       std::shared_ptr<javax::microedition::lcdui::Displayable>) override {}
};

TEST(FullCanvas, BecomesTheCurrentCanvasAndRefusesCommands) {
    auto screen = std::make_shared<Screen>();
    EXPECT_EQ(kxemu::Emulator::canvas.get(), screen);
    EXPECT_THROW(screen->addCommand(std::make_shared<Command>("Back", Command::BACK, 1)),
                 java::lang::IllegalStateException);
    // Null is refused with the same exception as a real command, so the refusal does not depend on
    // the argument.
    EXPECT_THROW(screen->addCommand(nullptr), java::lang::IllegalStateException);
    EXPECT_THROW(screen->setCommandListener(std::make_shared<Listener>()),
                 java::lang::IllegalStateException);
    EXPECT_THROW(screen->setCommandListener(nullptr), java::lang::IllegalStateException);
    // The current canvas is a static of the emulator and outlives the test, so it is emptied here.
    kxemu::Emulator::canvas.set(nullptr);
}

TEST(FullCanvas, KeyCodesAreNokiasValues) {
    // The order is not the obvious one: soft key 3 is -5, ahead of soft keys 1 and 2 at -6 and -7,
    // and -8 and -9 have no entry.
    const std::pair<jint, jint> keys[] = {
        {FullCanvas::KEY_UP_ARROW, -1},   {FullCanvas::KEY_DOWN_ARROW, -2},
        {FullCanvas::KEY_LEFT_ARROW, -3}, {FullCanvas::KEY_RIGHT_ARROW, -4},
        {FullCanvas::KEY_SOFTKEY3, -5},   {FullCanvas::KEY_SOFTKEY1, -6},
        {FullCanvas::KEY_SOFTKEY2, -7},   {FullCanvas::KEY_SEND, -10},
        {FullCanvas::KEY_END, -11},
    };
    for (const auto& [value, published] : keys) {
        EXPECT_EQ(value, published);
    }
}

// The helper runs the lambda twice, so two screens are built and the line must still appear once.
TEST(FullCanvasDeathTest, OpensItsClassOnce) {
    vendor_test::expectClassOpenedOnce("com.nokia.mid.ui.FullCanvas",
                                       [] { const auto screen = std::make_shared<Screen>(); });
}

} // namespace
