// GameCanvas key states: held keys, and presses released before the game looked (latched and
// reported once).
#include "core/EmulatorState.h"
#include "core/HostServices.h"
#include "midp/lcdui/Graphics.h"
#include "midp/lcdui/Image.h"
#include "midp/lcdui/game/GameCanvas.h"
#include "midp/lcdui/game/GameKeyStates.h"
#include "raster/support/PixelArt.h"

#include <gtest/gtest.h>

using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;
using javax::microedition::lcdui::game::GameCanvas;
using javax::microedition::lcdui::game::GameKeyStates;
using kxtest::Legend;
using kxtest::surfaceMatches;

namespace {

// The latched and held keys sit in static state behind GameKeyStates, not in the canvas the
// fixture owns, so they outlive a test. That is why reset runs both before and after: a key left
// down by one test would otherwise show up in the next.
class KeyStatesTest : public testing::Test {
protected:
    void SetUp() override {
        kxemu::EmulatorState::emuResetState();
        GameKeyStates::reset();
        m_canvas = std::make_shared<GameCanvas>(false);
    }
    void TearDown() override { GameKeyStates::reset(); }

    void key(jint code, bool pressed) { GameKeyStates::record(*m_canvas, code, pressed); }

    std::shared_ptr<GameCanvas> m_canvas;
};

// The steps build on each other and must keep their order. Fire goes down in "held" and stays down
// through three steps until "released", where the answer is 0 because its press was already
// reported by the earlier reads. The last step leaves '5' down, which TearDown clears.
TEST_F(KeyStatesTest, PressesAreLatchedUntilReadAndHeldKeysStay) {
    const jint up = kxemu::EmulatorState::keypadUp;
    const jint fire = kxemu::EmulatorState::keypadOk;
    const struct Step {
        const char* what;
        std::vector<std::pair<jint, bool>> events;
        jint states;
    } steps[] = {
        {"nothing yet", {}, 0},
        {"tapped between two reads", {{up, true}, {up, false}}, GameCanvas::UP_PRESSED},
        {"reported once", {}, 0},
        {"held", {{fire, true}}, GameCanvas::FIRE_PRESSED},
        {"still held", {}, GameCanvas::FIRE_PRESSED},
        {"tapped while another is held",
         {{up, true}, {up, false}},
         GameCanvas::FIRE_PRESSED | GameCanvas::UP_PRESSED},
        {"released", {{fire, false}}, 0},
        {"a key without a game action", {{'5', true}}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (auto [code, pressed] : step.events) {
            key(code, pressed);
        }
        // One read per step, after all its events: reading also clears the latch, so a second call
        // here would lose the tapped keys.
        EXPECT_EQ(m_canvas->getKeyStates(), step.states);
    }
}

TEST_F(KeyStatesTest, EachGameActionHasItsBit) {
    const std::pair<jint, jint> actions[] = {
        {kxemu::EmulatorState::keypadUp, GameCanvas::UP_PRESSED},
        {kxemu::EmulatorState::keypadDown, GameCanvas::DOWN_PRESSED},
        {kxemu::EmulatorState::keypadLeft, GameCanvas::LEFT_PRESSED},
        {kxemu::EmulatorState::keypadRight, GameCanvas::RIGHT_PRESSED},
        {kxemu::EmulatorState::keypadOk, GameCanvas::FIRE_PRESSED},
    };
    // Press and release both come before the read, so the bit can only come from the latch.
    // Comparing for equality also shows that the previous key's bit was cleared by its own read.
    for (auto [code, bit] : actions) {
        SCOPED_TRACE(code);
        key(code, true);
        key(code, false);
        EXPECT_EQ(m_canvas->getKeyStates(), bit);
    }
}

// A host that paints the current canvas into a 4 x 3 screen picture, as the emulator does
// for every presented frame, and counts the frames.
class ScreenHost : public kxemu::HostServices {
public:
    // m_graphics is made from m_screen, so m_screen must stay declared first. The canvas size is
    // set here too, which is why the test builds the host before its canvas.
    ScreenHost() : m_screen(Image::createImage(4, 3)), m_graphics(m_screen->getGraphics()) {
        kxemu::EmulatorState::canvasWidth = 4;
        kxemu::EmulatorState::canvasHeight = 3;
        emuSetCurrent(this);
    }
    ~ScreenHost() override { emuClearCurrent(this); }
    // The clip is opened to the whole screen for each frame, so limiting a frame to the flushed
    // region is left to the canvas's paint. show() must have been called first, as m_canvas starts
    // out null.
    void makeMIDletRepaint() override {
        ++frames;
        m_graphics->setClip(0, 0, 4, 3);
        m_canvas->paint(m_graphics);
    }
    void setdownWindow() override {}
    void setupWindow(bool) override {}

    // The pointer is not owned. In the test below the canvas is destroyed before the host, so the
    // host's destructor must not touch it.
    void show(GameCanvas* canvas) { m_canvas = canvas; }
    const kxemu::platform::Surface& screen() const { return *m_screen->emuRaster(); }
    int frames = 0;

private:
    std::shared_ptr<Image> m_screen;
    std::shared_ptr<Graphics> m_graphics;
    GameCanvas* m_canvas = nullptr;
};

TEST(GameCanvasFlush, RegionFlushesPresentOnlyThatRegion) {
    kxemu::EmulatorState::emuResetState();
    ScreenHost host;
    auto canvas = std::make_shared<GameCanvas>(false);
    host.show(canvas.get());
    const Legend legend{{'.', 0xFFFFFFFFu}, {'#', 0xFF000000u}, {'r', 0xFFFF0000u}};
    const auto g = canvas->getGraphics();
    // Repeated calls give the same Graphics object, unlike Image::getGraphics.
    EXPECT_EQ(canvas->getGraphics(), g);
    g->setColor(0);
    g->fillRect(0, 0, 4, 3);
    canvas->flushGraphics(1, 1, 2, 5); // clipped to the canvas: (1, 1) .. (2, 2)
    EXPECT_TRUE(surfaceMatches(host.screen(), {"....", ".##.", ".##."}, legend));
    // The buffer is now all red while the screen still shows black, so a flush that wrongly
    // presented something would be visible.
    g->setColor(0xFF0000);
    g->fillRect(0, 0, 4, 3);
    canvas->flushGraphics(10, 0, 5, 5); // outside: nothing presented
    canvas->flushGraphics(0, 0, 0, 3);  // empty: nothing presented
    EXPECT_EQ(host.frames, 1);
    canvas->flushGraphics(0, 2, 4, 1);
    EXPECT_TRUE(surfaceMatches(host.screen(), {"....", ".##.", "rrrr"}, legend));
    canvas->flushGraphics();
    EXPECT_TRUE(surfaceMatches(host.screen(), {"rrrr", "rrrr", "rrrr"}, legend));
    // One frame for the first region, one for the bottom row and one for the full flush; the two
    // empty ones add none.
    EXPECT_EQ(host.frames, 3);
}

} // namespace
