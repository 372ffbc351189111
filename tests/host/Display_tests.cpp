// The display model: the current canvas, callSerially's single slot, the fixed answers of
// Display, Canvas, the form classes and GameCanvas.
#include "core/MidpConfig.h"
#include "host/Emulator.h"
#include "midp/io.h"
#include "midp/lcdui.h"
#include "midp/lcdui/game.h"
#include "vendor/kxemu/Util.h"

#include <gtest/gtest.h>

using namespace javax::microedition::lcdui;
using kxemu::Emulator;

namespace {

// Checks the state that the display classes share through Emulator's static members: which canvas
// is current, which serial task waits, and what the form and canvas classes answer. The fixture
// empties the canvas and task slots before and after a test, so nothing carries over in them.
// Sizes, key codes and the double buffer lie outside that reset, so a test that depends on them
// sets them itself.
class BlankCanvas : public Canvas {
public:
    void paint(std::shared_ptr<Graphics>) override {}
};

class DisplayModel : public testing::Test {
protected:
    void SetUp() override {
        // The slot is a strong reference: unless it is emptied, the last canvas of a test would
        // live on into the next one.
        Emulator::canvas.set(nullptr);
        Emulator::emuSerially.set(nullptr);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(DisplayModel, TheLastCanvasConstructedAndOwnedIsCurrent) {
    auto first = std::make_shared<BlankCanvas>();
    EXPECT_EQ(Emulator::canvas.get(), first);
    auto second = std::make_shared<BlankCanvas>();
    // The older canvas is passed on purpose. If setCurrent chose the screen, the slot would go
    // back to first and the next check would fail.
    Display::getDisplay(nullptr)->setCurrent(first);
    EXPECT_EQ(Emulator::canvas.get(), second) << "setCurrent does not choose the screen";
    {
        // A canvas never owned by a shared_ptr is not taken, and leaves no dangling pointer.
        BlankCanvas onStack;
        EXPECT_EQ(Emulator::canvas.get(), second);
    }
    EXPECT_EQ(Emulator::canvas.get(), second);
    // The host's reference keeps the current canvas alive.
    std::weak_ptr<BlankCanvas> watch = second;
    // The weak_ptr does not own anything, so after this reset the object can survive only through
    // the reference in the slot.
    second.reset();
    EXPECT_FALSE(watch.expired());
}

TEST_F(DisplayModel, CallSeriallyKeepsOnlyTheLastTask) {
    auto display = Display::getDisplay(nullptr);
    int ran = 0;
    display->callSerially([&] { ran = 1; });
    display->callSerially([&] { ran = 2; });
    // take hands the task over and leaves the slot empty, as the last check confirms. A queue
    // would give the first task here and ran would end as 1.
    auto task = Emulator::emuSerially.take();
    ASSERT_TRUE(task);
    task->run();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(Emulator::emuSerially.get());
}

TEST_F(DisplayModel, DisplayAnswers) {
    auto a = Display::getDisplay(nullptr);
    auto b = Display::getDisplay(nullptr);
    // Two calls give two objects, so callers must not compare Display pointers for identity.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isColor());
    EXPECT_EQ(a->numColors(), 65536);
    EXPECT_EQ(a->numAlphaLevels(), 1);
    EXPECT_EQ(a->getCurrent(), nullptr);
    EXPECT_EQ(a->getColor(0), 0);
    EXPECT_EQ(a->getBestImageWidth(0), 0);
    EXPECT_FALSE(a->vibrate(100));
    EXPECT_FALSE(a->flashBacklight(100));
}

TEST_F(DisplayModel, CanvasAnswersFollowTheHostSettings) {
    Emulator::canvasWidth = 176;
    Emulator::canvasHeight = 208;
    BlankCanvas canvas;
    EXPECT_EQ(canvas.getWidth(), 176);
    EXPECT_EQ(canvas.getHeight(), 208);
    EXPECT_TRUE(canvas.hasPointerEvents());
    EXPECT_FALSE(canvas.hasPointerMotionEvents());
    EXPECT_FALSE(canvas.hasRepeatEvents());
    EXPECT_FALSE(canvas.isDoubleBuffered());
    // The mapping goes one way: the OK key code gives FIRE below, but FIRE gives no key code back.
    EXPECT_EQ(canvas.getKeyCode(Canvas::FIRE), 0);
    EXPECT_TRUE(canvas.getKeyName(Canvas::KEY_NUM5).isNull());
    EXPECT_EQ(canvas.getGameAction(Emulator::keypadOk), Canvas::FIRE);
    EXPECT_EQ(canvas.getGameAction(Canvas::KEY_NUM5), 0);
    // The key code is process-wide, so it is put back afterwards. Changing it to -59 shows that
    // getGameAction reads the setting at the time of the call.
    const jint savedUp = Emulator::keypadUp;
    Emulator::keypadUp = -59;
    EXPECT_EQ(canvas.getGameAction(-59), Canvas::UP);
    Emulator::keypadUp = savedUp;
}

TEST_F(DisplayModel, FormClassesKeepNothing) {
    // A non-zero host width gives the zeros below a meaning: a form ignores the setting, while a
    // canvas answers 240.
    Emulator::canvasWidth = 240;
    Form form("title");
    EXPECT_EQ(form.getWidth(), 0);
    EXPECT_EQ(static_cast<Displayable&>(form).getWidth(), 0);
    EXPECT_EQ(BlankCanvas().getWidth(), 240);
    EXPECT_EQ(form.append("text"), 0);
    // append answers 0, which could also be the index of a first item, so size and get are needed
    // to show that nothing was stored.
    EXPECT_EQ(form.size(), 0);
    EXPECT_EQ(form.get(0), nullptr);
    TextField field("label", "text", 10, TextField::ANY);
    EXPECT_TRUE(field.getString().isNull());
    EXPECT_EQ(field.getMaxSize(), 0);
    List list("list", List::IMPLICIT);
    EXPECT_EQ(list.getSelectedIndex(), 0);
    Ticker ticker("news");
    EXPECT_TRUE(ticker.getString().isNull());
    // Command is the exception here: it keeps its labels, type and priority.
    Command command("Back", "Go back", Command::BACK, 2);
    EXPECT_EQ(command.getLabel().toStdString(), "Back");
    EXPECT_EQ(command.getLongLabel().toStdString(), "Go back");
    EXPECT_EQ(command.getCommandType(), Command::BACK);
    EXPECT_EQ(command.getPriority(), 2);
    EXPECT_TRUE(Command("OK", Command::OK, 1).getLongLabel().isNull());
    // Both open calls answer null instead of throwing, so a caller has to test the result.
    EXPECT_EQ(javax::microedition::io::Connector::open("http://example.org"), nullptr);
    EXPECT_EQ(javax::microedition::io::Connector::openInputStream("file:///x"), nullptr);
}

TEST_F(DisplayModel, GameCanvasHandsOutTheScreenGraphics) {
    if (kxemu::MidpConfig::KXCompleteMidp) {
        GTEST_SKIP() << "the complete MIDP toolkit replaces the minimal form (tests/midp2)";
    }
    Emulator::canvasWidth = 240;
    Emulator::canvasHeight = 320;
    auto image = Image::createImage(240, 320);
    // Fills by hand the two slots that emuInit fills in a full host. The canvas must hand out this
    // very Graphics object.
    Emulator::doubleBufferImg.set(image);
    Emulator::doubleBufferGfx.set(image->getGraphics());
    class Game : public game::GameCanvas {
    public:
        Game() : GameCanvas(true) {}
    } canvas;
    EXPECT_EQ(canvas.getGraphics(), Emulator::doubleBufferGfx.get());
    EXPECT_EQ(canvas.getGraphics(), canvas.getGraphics());
    EXPECT_EQ(canvas.getKeyStates(), 0);
    // The fixture does not clear these two slots, so the test does.
    Emulator::doubleBufferImg.set(nullptr);
    Emulator::doubleBufferGfx.set(nullptr);
}

TEST_F(DisplayModel, UtilReportsTheFullScreenState) {
    Emulator::emuFullScreenEnabled = true;
    EXPECT_TRUE(com::derazodu::Util::getFullscreen());
    Emulator::emuFullScreenEnabled = false;
    EXPECT_FALSE(com::derazodu::Util::getFullscreen());
}

} // namespace
