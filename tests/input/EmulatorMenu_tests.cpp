// The menu table, the menu bar built from it, item lookup, and the commands.
#include "support/HostFixture.h"

using kxemu::Emulator;
using kxemu::MenuBar;
using kxemu::MenuItem;
using Kind = kxemu::MenuItem::Kind;

namespace {

using Menus = kxtest::HostFixture;

// One line per item: kind letter, text, key, id; submenu items indented.
std::vector<std::string> describe(const std::vector<std::shared_ptr<MenuItem>>& items,
                                  const std::string& indent = "") {
    // Walks the items depth first, so a submenu's lines follow its own line at once. Each level
    // adds two spaces in front of the kind letters: the radio item x1 inside Screen Zoom becomes "
    // O x1 | idSize_x1", while the plain item Auto beside it starts with four spaces.
    std::vector<std::string> lines;
    for (const auto& item : items) {
        // A separator ends its turn here, before its text, command or key is read, so it is
        // described by the dashes alone.
        if (item->kind == Kind::Separator) {
            lines.push_back(indent + "---");
            continue;
        }
        const char* kind = item->kind == Kind::Submenu    ? "S "
                           : item->kind == Kind::CheckBox ? "C "
                           : item->kind == Kind::Radio    ? "O "
                                                          : "  ";
        std::string line =
            indent + kind + item->text.toStdString() + " | " + item->actionCommand.toStdString();
        // A mnemonic of 0 means the item has no key and gets no suffix; 'P' adds " (P)".
        if (item->mnemonic != 0) {
            line += " (" + std::string(1, static_cast<char>(item->mnemonic)) + ")";
            // The accelerator is not part of the line, so it is compared here. This has to be an
            // EXPECT: an ASSERT returns without a value, which does not compile in a function that
            // returns a vector.
            EXPECT_EQ(item->accelerator, item->mnemonic);
        }
        lines.push_back(line);
        // An item with an empty list adds nothing here, so the recursion needs no test for the
        // submenu kind.
        const auto inner = describe(item->items, indent + "  ");
        lines.insert(lines.end(), inner.begin(), inner.end());
    }
    return lines;
}

// Compares whole lists of lines, so an item that is added, dropped, moved or given another kind,
// id or key fails the test. A change to the menu table has to be repeated in these lists.
TEST_F(Menus, BarFollowsTheTable) {
    const std::shared_ptr<MenuBar> bar = emulator->menuBarCreate();
    // Stops the test on a wrong count, because the lines below index menus 0 to 2 directly.
    ASSERT_EQ(bar->menus.size(), 3u);
    EXPECT_EQ(bar->menus[0].title.toStdString(), "KorvexEmu");
    EXPECT_EQ(bar->menus[1].title.toStdString(), "Emulation");
    EXPECT_EQ(bar->menus[2].title.toStdString(), "Help");
    const std::vector<std::string> first = {
        "  Open MIDlet | idOpenMIDlet", "  Reset MIDlet | idResetMIDlet",
        "  Close MIDlet | idCloseMIDlet", "---", "  Exit | idSalir"};
    EXPECT_EQ(describe(bar->menus[0].items), first);
    const std::vector<std::string> emulation = {
        "  Pause after repaint() | idPause (P)",
        "  Step to next repaint() | idTick (T)",
        "  Step to next Graphics event | idGraphics (G)",
        "  Incoming Call | idICall (I)",
        "---",
        "  Rotate screen | idRotate (R)",
        "  Erase Screen | idErase (E)",
        "  ScreenShot | idShot (H)",
        "  View RMS | idRms (H)",
        "---",
        "C Always on TOP | idAlwaysOnTop",
        "S Screen Size | idScreenSize",
        "  O S30 - Small (101x80) | idScreenSize_S30",
        "  O S40 - Medium (128x128) | idScreenSize_S40",
        "  O S40 - Medium-ext (128x160) | idScreenSize_S40e",
        "  O S60 - Large (176x208) | idScreenSize_S60",
        "  O S80 - Qvga (240x320) | idScreenSize_S80",
        "  O S90 - Hvga (352x416) | idScreenSize_S90",
        "  O WEB_Generic (480x360) | idScreenSize_WEB",
        "  O PC_Generic (800x600) | idScreenSize_PC",
        "    Set custom... | idScreenSize_Custom",
        "S Screen Zoom | idSize",
        "  O x1 | idSize_x1",
        "  O x2 | idSize_x2",
        "  O x3 | idSize_x3",
        "  O x4 | idSize_x4",
        "    Auto | idSize_Auto",
        "C set full screen | idFullScreen",
        "---",
        "S keymap | idKeymap",
        "  O Generic | idKeymap_Generic",
        "  O SI-SL55 | idKeymap_SI-SL55",
        "    Define softkeys | idKeymap_Softkeys",
        "---",
        "S System Fonts | idSystemFonts",
        "  O Siemens SL55 | idSystemFonts_SI-SL55",
        "  O Nokia 3300 | idSystemFonts_NK-3300",
        "  O Nokia 6020 | idSystemFonts_NK-6020",
        "  O Nokia 6600 | idSystemFonts_NK-6600",
        "  O Sony Ericsson S700 | idSystemFonts_SE-S700",
        "---",
        "C Emu Debug output | idDebug (D)",
        "C Set Sound Mute | idSoundMute (M)",
        "  Set maxFPS | idSetMaxFps",
        "C Show fps | idFps (F)"};
    EXPECT_EQ(describe(bar->menus[1].items), emulation);
    const std::vector<std::string> help = {"  Help page | idHelp", "  About | idAbout"};
    EXPECT_EQ(describe(bar->menus[2].items), help);
}

// Covers an item directly in a menu, items one level down in submenus, and the two misses: an
// unknown id and a null menu bar both give an empty result instead of throwing.
TEST_F(Menus, LookupFindsTopLevelAndSubmenuItems) {
    const std::shared_ptr<MenuBar> bar = emulator->menuBarCreate();
    ASSERT_TRUE(Emulator::getJMenuItem(bar, "idSalir"));
    EXPECT_EQ(Emulator::getJMenuItem(bar, "idSize_x3")->text.toStdString(), "x3");
    EXPECT_EQ(Emulator::getJMenuItem(bar, "idSystemFonts_SE-S700")->kind, Kind::Radio);
    EXPECT_FALSE(Emulator::getJMenuItem(bar, "idNothing"));
    EXPECT_FALSE(Emulator::getJMenuItem(nullptr, "idSalir"));
}

// In each case startZoom is the input and the other numbers are the state expected after the
// command. The size commands keep the zoom, except idScreenSize_PC, which goes from 3 to 1. The
// last case relies on its place in the list: idSize_x4 changes only the zoom, so its 800x600 is
// what the PC case before it left behind.
TEST_F(Menus, SizeAndZoomCommands) {
    struct Case {
        const char* id;
        jint startZoom;
        jint width;
        jint height;
        jint zoom;
    };
    for (const Case& c :
         {Case{"idScreenSize_S30", 2, 101, 80, 2}, Case{"idScreenSize_S40", 3, 128, 128, 3},
          Case{"idScreenSize_S40e", 1, 128, 160, 1}, Case{"idScreenSize_S60", 2, 176, 208, 2},
          Case{"idScreenSize_S80", 2, 240, 320, 2}, Case{"idScreenSize_S90", 2, 352, 416, 2},
          Case{"idScreenSize_WEB", 2, 480, 360, 2}, Case{"idScreenSize_PC", 3, 800, 600, 1},
          Case{"idSize_x4", 1, 800, 600, 4}}) {
        // The zoom is set afresh for each case, but the canvas size is not, so it carries over
        // from one case to the next.
        Emulator::canvasZoom = c.startZoom;
        emulator->setupWindow(false);
        emulator->actionPerformed(c.id);
        EXPECT_EQ(Emulator::canvasWidth.load(), c.width) << c.id;
        EXPECT_EQ(Emulator::canvasHeight.load(), c.height) << c.id;
        EXPECT_EQ(Emulator::canvasZoom.load(), c.zoom) << c.id;
        // A new screen buffer of the new size, and the window sized to it.
        EXPECT_EQ(Emulator::doubleBufferImg.get()->getWidth(), c.width) << c.id;
        // The window's content is the canvas multiplied by the zoom: 101x80 at zoom 2 needs
        // 202x160, and 800x600 at zoom 4 needs 3200x2400.
        EXPECT_EQ(window.contentWidth, c.width * c.zoom) << c.id;
        EXPECT_EQ(window.contentHeight, c.height * c.zoom) << c.id;
    }
}

// The smaller the canvas area, the larger the zoom chosen: 240x320 is 76800 pixels and gives 1,
// 176x208 is 36608 and gives 2, 128x160 is 20480 and 128x128 is 16384, both giving 3, and 101x80
// is 8080 and gives 4.
TEST_F(Menus, AutoZoomByCanvasArea) {
    struct Case {
        jint width;
        jint height;
        jint zoom;
    };
    emulator->setupWindow(false);
    for (const Case& c : {Case{240, 320, 1}, Case{176, 208, 2}, Case{128, 160, 3},
                          Case{128, 128, 3}, Case{101, 80, 4}}) {
        // The size is written straight into the shared state, so the zoom command is the only
        // command that runs in this test.
        Emulator::canvasWidth = c.width;
        Emulator::canvasHeight = c.height;
        emulator->actionPerformed("idSize_Auto");
        EXPECT_EQ(Emulator::canvasZoom.load(), c.zoom) << c.width << "x" << c.height;
    }
}

// Commands that are developer keys arrive as the key's press and release; in the PC scheme
// the canvas sees the letter.
TEST_F(Menus, KeyCommandsPressAndReleaseTheirKey) {
    // Stores a release as the negated key code, so one list shows both the order and the
    // direction: P pressed and released is 80, -80.
    struct KeyCanvas : javax::microedition::lcdui::Canvas {
        std::vector<jint> keys;
        void paint(std::shared_ptr<javax::microedition::lcdui::Graphics>) override {}
        void keyPressed(jint code) override { keys.push_back(code); }
        void keyReleased(jint code) override { keys.push_back(-code); }
    };
    auto canvas = std::make_shared<KeyCanvas>();
    // The emulator's canvas is shared state, so it is set before the first command; the local
    // pointer stays valid for reading the keys afterwards.
    Emulator::canvas.set(canvas);
    for (const char* id : {"idPause", "idTick", "idRotate", "idErase", "idShot", "idDebug"}) {
        emulator->actionPerformed(id);
    }
    // The list is compared right after the loop without any waiting, so both halves of a key must
    // have reached the canvas by the time actionPerformed returns. A missing release, a repeat or
    // two overlapping keys would all change the list.
    const std::vector<jint> expected = {'P', -'P', 'T', -'T', 'R', -'R',
                                        'E', -'E', 'H', -'H', 'D', -'D'};
    EXPECT_EQ(canvas->keys, expected);
}

TEST_F(Menus, OtherCommands) {
    emulator->setupWindow(false);
    emulator->actionPerformed("idCloseMIDlet");
    EXPECT_TRUE(Emulator::emuCloseMIDletRequest.load());
    // The command toggles: the first call turns the flag on and the second turns it off again.
    emulator->actionPerformed("idAlwaysOnTop");
    EXPECT_TRUE(Emulator::emuAlwaysOnTop.load());
    emulator->actionPerformed("idAlwaysOnTop");
    EXPECT_FALSE(Emulator::emuAlwaysOnTop.load());
    // For these commands the test asks only that they run without ending the program; their own
    // effects are not checked here.
    for (const char* id : {"idResetMIDlet", "idGraphics", "idRms", "idSoundMute", "idFps"}) {
        emulator->actionPerformed(id);
    }
    EXPECT_FALSE(window.exitStatus().has_value());
    // Exit comes last, after the check that no earlier command had set a status. An empty optional
    // does not equal 0, so the comparison below also proves that an exit was requested.
    emulator->actionPerformed("idSalir");
    EXPECT_EQ(window.exitStatus(), 0);
}

} // namespace
