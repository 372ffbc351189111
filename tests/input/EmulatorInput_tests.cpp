// Key and mouse handling called directly, as the window thread calls it: the phone scheme's
// developer controls, the incoming call's states, and what is dropped before the start.
#include "platform/window/KeyCodes.h"
#include "support/HostFixture.h"

using javax::microedition::lcdui::Canvas;
using javax::microedition::lcdui::Graphics;
using kxemu::Emulator;
using kxemu::platform::keys::letter;

namespace {

// Drives the emulator's key and mouse handlers directly and checks what arrives at the current
// canvas. The canvas turns each callback into a line of text, so one comparison covers the kind,
// the value and the order of the calls. The fixture makes this canvas current, prepares the buffer
// and window, and sets the started flag last. Controls that the host handles itself show up in
// Emulator's static flags and the printed lines instead.
class RecordingCanvas : public Canvas {
public:
    std::vector<std::string> calls;
    void paint(std::shared_ptr<Graphics>) override {}
    void keyPressed(jint code) override { calls.push_back("press " + std::to_string(code)); }
    void keyReleased(jint code) override { calls.push_back("release " + std::to_string(code)); }
    void pointerPressed(jint x, jint y) override {
        calls.push_back("pointer " + std::to_string(x) + " " + std::to_string(y));
    }
    void showNotify() override { calls.emplace_back("show"); }
    void hideNotify() override { calls.emplace_back("hide"); }
};

class Input : public kxtest::HostFixture {
protected:
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
    void SetUp() override {
        HostFixture::SetUp();
        // The member was constructed before the base SetUp ran, so it is put into the slot
        // explicitly instead of relying on its construction.
        Emulator::canvas.set(canvas);
        emulator->emuInit();
        emulator->setupWindow(false);
        Emulator::emuMIDletStarted = true;
    }
    void tap(int key) {
        emulator->keyPressed(key);
        emulator->keyReleased(key);
    }
};

TEST_F(Input, PhoneDeveloperControls) {
    // The letters below act as host controls in the phone scheme, so the scheme is chosen first.
    Emulator::emuUsePCKeyboard = false;
    tap(letter('P'));
    EXPECT_TRUE(Emulator::emuMIDletPaused.load());
    EXPECT_TRUE(printed("[EMU Paused!]"));
    tap(letter('T'));
    // The request is still set when it is read, as nothing in this test carries it out.
    EXPECT_TRUE(Emulator::emuRunOneTick.load());
    tap(letter('H'));
    EXPECT_TRUE(Emulator::emuMakeScreenShot.load());
    tap(letter('E'));
    EXPECT_TRUE(Emulator::emuEraseScreenRequest.load());
    EXPECT_TRUE(printed("[EMU Screen erased.]"));
    tap(letter('D'));
    EXPECT_TRUE(printed("Show Debug Info: true"));
    EXPECT_TRUE(Emulator::emuShowDebugInfo.load());
    tap(letter('R'));
    // The 240 x 320 canvas is now 320 wide, and the printed line gives the new size.
    EXPECT_EQ(Emulator::canvasWidth.load(), 320);
    EXPECT_TRUE(printed("[EMU canvas rotated: 320x240]"));
    // The same key ends the pause, so P is a toggle.
    tap(letter('P'));
    EXPECT_FALSE(Emulator::emuMIDletPaused.load());
    // The starting value is read and not assumed; the test only needs F to turn it round.
    const bool fullScreen = Emulator::emuFullScreenEnabled;
    tap(letter('F'));
    EXPECT_NE(Emulator::emuFullScreenEnabled.load(), fullScreen);
    // None of these reach the canvas.
    EXPECT_TRUE(canvas->calls.empty());
}

// Arrow codes of the generic keymap and of the Siemens SL55 one, set as the launch sets them.
struct ArrowCodes {
    const char* keymap;
    jint up;
    jint down;
    jint left;
    jint right;
};

void useArrowCodes(const ArrowCodes& codes) {
    Emulator::keypadUp = codes.up;
    Emulator::keypadDown = codes.down;
    Emulator::keypadLeft = codes.left;
    Emulator::keypadRight = codes.right;
}

TEST_F(Input, ArrowKeysReachTheCanvasAsTheKeymapsArrowCodes) {
    using namespace kxemu::platform::keys;
    const ArrowCodes generic = {"Generic", -1, -2, -3, -4};
    const ArrowCodes sl55 = {"SI-SL55", -59, -60, -61, -62};
    // Two schemes times two keymaps make four passes. The codes must depend on the keymap alone:
    // the up arrow gives -1 or -59, whichever scheme is on.
    for (const bool pcScheme : {true, false}) {
        for (const ArrowCodes& codes : {generic, sl55}) {
            SCOPED_TRACE(testing::Message() << (pcScheme ? "PC" : "phone") << " scheme, "
                                            << codes.keymap << " keymap");
            Emulator::emuUsePCKeyboard = pcScheme;
            useArrowCodes(codes);
            // Emptied on each pass, or the calls of the previous one would be compared again.
            canvas->calls.clear();
            const std::pair<int, jint> arrows[] = {{VK_UP, codes.up},
                                                   {VK_DOWN, codes.down},
                                                   {VK_LEFT, codes.left},
                                                   {VK_RIGHT, codes.right}};
            std::vector<std::string> expected;
            for (const auto& [key, code] : arrows) {
                tap(key);
                expected.push_back("press " + std::to_string(code));
                expected.push_back("release " + std::to_string(code));
            }
            // Comparing whole lists also catches an extra call or a release that comes before its
            // press.
            EXPECT_EQ(canvas->calls, expected);
        }
    }
    // The shared codes go back to the defaults the other tests expect.
    useArrowCodes(generic);
}

TEST_F(Input, IncomingCallHidesOnceAndShowsOnRelease) {
    Emulator::emuUsePCKeyboard = false;
    emulator->keyPressed(letter('I'));
    // A held key repeats its press. The second one must not hide the canvas again, just as the
    // second release below must not show it again.
    emulator->keyPressed(letter('I'));
    EXPECT_TRUE(Emulator::emuPauseEventRunning.load());
    // The grey screen is shown at once.
    emulator->paint();
    // The mask drops the alpha byte and leaves only the colour to compare.
    EXPECT_EQ(window.lastFrame.row(10)[10] & 0xFFFFFFu, 0xAAAAAAu);
    emulator->keyReleased(letter('I'));
    emulator->keyReleased(letter('I'));
    EXPECT_FALSE(Emulator::emuPauseEventRunning.load());
    const std::vector<std::string> expected = {"hide", "show"};
    EXPECT_EQ(canvas->calls, expected);
    EXPECT_TRUE(printed("[EMU Pause event START!]"));
    EXPECT_TRUE(printed("[EMU Pause event STOP!]"));
}

TEST_F(Input, PointerIsDroppedBeforeTheStartButStillTracked) {
    Emulator::emuMIDletStarted = false;
    emulator->mousePressed(30, 40, 1);
    EXPECT_TRUE(canvas->calls.empty());
    // The tracked position is in window pixels, not divided by the zoom.
    EXPECT_EQ(Emulator::lastMouseX.load(), 30);
    EXPECT_EQ(Emulator::lastMouseY.load(), 40);
    Emulator::emuMIDletStarted = true;
    Emulator::canvasZoom = 3;
    emulator->mousePressed(30, 40, 1);
    // At zoom 3 the position becomes 30 / 3 = 10 and 40 / 3 = 13, with the remainder dropped.
    const std::vector<std::string> expected = {"pointer 10 13"};
    EXPECT_EQ(canvas->calls, expected);
}

TEST_F(Input, KeysWithoutACanvasAreDropped) {
    // Only the slot is emptied. The fixture still holds the canvas and can see whether anything
    // reached it, and the calls must also cope with the missing one.
    Emulator::canvas.set(nullptr);
    tap(letter('A'));
    emulator->mousePressed(1, 1, 1);
    emulator->mouseWheelMoved(-1);
    EXPECT_TRUE(canvas->calls.empty());
}

} // namespace
