// The host's menus: the table they are built from, the toolkit-neutral menu bar, and the
// commands, each run with the game's drawing thread held so that no frame is painted
// meanwhile.
#include "host/Emulator.h"
#include "platform/window/KeyCodes.h"

#include <array>
#include <chrono>

namespace kxemu {

using java::lang::Array;
using java::lang::String;
using java::lang::Thread;
using platform::keys::letter;

namespace {

// How long a command waits for the drawing thread to reach a frame boundary.
constexpr std::chrono::milliseconds kHoldWait{250};

const char* const kHelpText = "--- Key mapping ---\n"
                              "\n"
                              "leftSoftkey = Delete\n"
                              "rightSoftkey = NextPage\n"
                              "Pad Ok button = End / Enter\n"
                              "Pad Directions = Direction keys\n"
                              "* (asterisk) = C\n"
                              "# (pound) = V\n"
                              "Phone number keys = Numeric keys\n"
                              "\n"
                              "\n"
                              "--- Command Line options ---\n"
                              "\n"
                              "-canvas width height [-canvas 240 320]\n"
                              "-softkeys leftSoftkey rightSoftkey [-softkeys -21 -22]\n"
                              "-zoom factor [-zoom 2]\n"
                              "-debug (enable debug output) [-debug]\n"
                              "-font (select customFont) [-font NK-3100]\n"
                              "-maxFPS maxFPS [-maxFPS 60]\n"
                              "-keymap (select custom keymap) [-keymap SI-SL55]\n"
                              "-MIDletClass (classname to be launched) [-MIDletClass Velloq]\n";

struct ScreenSize {
    const char* id;
    jint width;
    jint height;
};

constexpr std::array<ScreenSize, 8> kScreenSizes{{{"idScreenSize_S30", 101, 80},
                                                  {"idScreenSize_S40", 128, 128},
                                                  {"idScreenSize_S40e", 128, 160},
                                                  {"idScreenSize_S60", 176, 208},
                                                  {"idScreenSize_S80", 240, 320},
                                                  {"idScreenSize_S90", 352, 416},
                                                  {"idScreenSize_WEB", 480, 360},
                                                  {"idScreenSize_PC", 800, 600}}};

constexpr std::array<const char*, 4> kZoomIds{"idSize_x1", "idSize_x2", "idSize_x3", "idSize_x4"};

// Commands that are a developer key pressed and released.
struct KeyCommand {
    const char* id;
    char key;
};

constexpr std::array<KeyCommand, 7> kKeyCommands{{{"idPause", 'P'},
                                                  {"idTick", 'T'},
                                                  {"idSize", 'S'},
                                                  {"idRotate", 'R'},
                                                  {"idErase", 'E'},
                                                  {"idShot", 'H'},
                                                  {"idDebug", 'D'}}};

jint autoZoom(jint width, jint height) {
    const std::int64_t area = std::int64_t{width} * height;
    if (area >= 56000) {
        return 1;
    }
    if (area >= 28000) {
        return 2;
    }
    if (area >= 12000) {
        return 3;
    }
    return 4;
}

MenuItem::Kind kindOf(const String& kind) {
    if (kind.equals("S")) {
        return MenuItem::Kind::Submenu;
    }
    if (kind.equals("C")) {
        return MenuItem::Kind::CheckBox;
    }
    if (kind.equals("O")) {
        return MenuItem::Kind::Radio;
    }
    return MenuItem::Kind::Plain;
}

// Holds the drawing thread for a scope (none when it is unknown or is the calling thread).
class DrawingHold {
public:
    DrawingHold() : m_thread(Emulator::MIDletThread.get()) {
        if (m_thread == Thread::currentThread()) {
            m_thread.reset();
        }
        if (m_thread) {
            m_thread->emuHold(kHoldWait);
            Thread::yield();
        }
    }
    ~DrawingHold() {
        if (m_thread) {
            m_thread->emuRelease();
        }
    }
    DrawingHold(const DrawingHold&) = delete;
    DrawingHold& operator=(const DrawingHold&) = delete;

private:
    std::shared_ptr<Thread> m_thread;
};

} // namespace

void Emulator::fillMenusStr() {
    const String none;
    menusStr = Array<Array<String>>{Array<String>{" ",  "KorvexEmu",     " ",  "Open MIDlet",
                                                  none, "idOpenMIDlet",  " ",  "Reset MIDlet",
                                                  none, "idResetMIDlet", " ",  "Close MIDlet",
                                                  none, "idCloseMIDlet", " ",  none,
                                                  " ",  "Exit",          none, "idSalir"},
                                    Array<String>{" ",
                                                  "Emulation",
                                                  " ",
                                                  "Pause after repaint()",
                                                  "P",
                                                  "idPause",
                                                  " ",
                                                  "Step to next repaint()",
                                                  "T",
                                                  "idTick",
                                                  " ",
                                                  "Step to next Graphics event",
                                                  "G",
                                                  "idGraphics",
                                                  " ",
                                                  "Incoming Call",
                                                  "I",
                                                  "idICall",
                                                  " ",
                                                  none,
                                                  " ",
                                                  "Rotate screen",
                                                  "R",
                                                  "idRotate",
                                                  " ",
                                                  "Erase Screen",
                                                  "E",
                                                  "idErase",
                                                  " ",
                                                  "ScreenShot",
                                                  "H",
                                                  "idShot",
                                                  " ",
                                                  "View RMS",
                                                  "H",
                                                  "idRms",
                                                  " ",
                                                  none,
                                                  "C",
                                                  "Always on TOP",
                                                  none,
                                                  "idAlwaysOnTop",
                                                  "S",
                                                  "Screen Size",
                                                  none,
                                                  "idScreenSize",
                                                  "O",
                                                  "S30 - Small (101x80)",
                                                  none,
                                                  "idScreenSize_S30",
                                                  "O",
                                                  "S40 - Medium (128x128)",
                                                  none,
                                                  "idScreenSize_S40",
                                                  "O",
                                                  "S40 - Medium-ext (128x160)",
                                                  none,
                                                  "idScreenSize_S40e",
                                                  "O",
                                                  "S60 - Large (176x208)",
                                                  none,
                                                  "idScreenSize_S60",
                                                  "O",
                                                  "S80 - Qvga (240x320)",
                                                  none,
                                                  "idScreenSize_S80",
                                                  "O",
                                                  "S90 - Hvga (352x416)",
                                                  none,
                                                  "idScreenSize_S90",
                                                  "O",
                                                  "WEB_Generic (480x360)",
                                                  none,
                                                  "idScreenSize_WEB",
                                                  "O",
                                                  "PC_Generic (800x600)",
                                                  none,
                                                  "idScreenSize_PC",
                                                  " ",
                                                  "Set custom...",
                                                  none,
                                                  "idScreenSize_Custom",
                                                  "X",
                                                  "S",
                                                  "Screen Zoom",
                                                  none,
                                                  "idSize",
                                                  "O",
                                                  "x1",
                                                  none,
                                                  "idSize_x1",
                                                  "O",
                                                  "x2",
                                                  none,
                                                  "idSize_x2",
                                                  "O",
                                                  "x3",
                                                  none,
                                                  "idSize_x3",
                                                  "O",
                                                  "x4",
                                                  none,
                                                  "idSize_x4",
                                                  " ",
                                                  "Auto",
                                                  none,
                                                  "idSize_Auto",
                                                  "X",
                                                  "C",
                                                  "set full screen",
                                                  none,
                                                  "idFullScreen",
                                                  " ",
                                                  none,
                                                  "S",
                                                  "keymap",
                                                  none,
                                                  "idKeymap",
                                                  "O",
                                                  "Generic",
                                                  none,
                                                  "idKeymap_Generic",
                                                  "O",
                                                  "SI-SL55",
                                                  none,
                                                  "idKeymap_SI-SL55",
                                                  " ",
                                                  "Define softkeys",
                                                  none,
                                                  "idKeymap_Softkeys",
                                                  "X",
                                                  " ",
                                                  none,
                                                  "S",
                                                  "System Fonts",
                                                  none,
                                                  "idSystemFonts",
                                                  "O",
                                                  "Siemens SL55",
                                                  none,
                                                  "idSystemFonts_SI-SL55",
                                                  "O",
                                                  "Nokia 3300",
                                                  none,
                                                  "idSystemFonts_NK-3300",
                                                  "O",
                                                  "Nokia 6020",
                                                  none,
                                                  "idSystemFonts_NK-6020",
                                                  "O",
                                                  "Nokia 6600",
                                                  none,
                                                  "idSystemFonts_NK-6600",
                                                  "O",
                                                  "Sony Ericsson S700",
                                                  none,
                                                  "idSystemFonts_SE-S700",
                                                  "X",
                                                  " ",
                                                  none,
                                                  "C",
                                                  "Emu Debug output",
                                                  "D",
                                                  "idDebug",
                                                  "C",
                                                  "Set Sound Mute",
                                                  "M",
                                                  "idSoundMute",
                                                  " ",
                                                  "Set maxFPS",
                                                  none,
                                                  "idSetMaxFps",
                                                  "C",
                                                  "Show fps",
                                                  "F",
                                                  "idFps"},
                                    Array<String>{" ", "Help", " ", "Help page", none, "idHelp",
                                                  " ", "About", none, "idAbout"}};
}

std::shared_ptr<MenuBar> Emulator::menuBarCreate() {
    auto bar = std::make_shared<MenuBar>();
    for (jint m = 0; m < menusStr.length(); ++m) {
        const Array<String>& table = menusStr[m];
        bar->menus.push_back(Menu{table[1], {}});
        std::vector<std::shared_ptr<MenuItem>>* topLevel = &bar->menus.back().items;
        std::vector<std::shared_ptr<MenuItem>>* current = topLevel;
        jint i = 2;
        while (i < table.length() - 1) {
            if (table[i].equals("X")) {
                current = topLevel;
                i += 1;
                continue;
            }
            auto item = std::make_shared<MenuItem>();
            if (table[i + 1].isNull()) {
                item->kind = MenuItem::Kind::Separator;
                current->push_back(item);
                i += 2;
                continue;
            }
            item->kind = kindOf(table[i]);
            item->text = table[i + 1];
            const String& key = table[i + 2];
            if (!key.isNull() && key.length() > 0) {
                item->mnemonic = key.charAt(0);
                item->accelerator = key.charAt(0);
            }
            item->actionCommand = table[i + 3];
            current->push_back(item);
            if (item->kind == MenuItem::Kind::Submenu) {
                current = &item->items;
            }
            i += 4;
        }
    }
    return bar;
}

std::shared_ptr<MenuItem> Emulator::getJMenuItem(const std::shared_ptr<MenuBar>& bar,
                                                 const String& id) {
    if (!bar) {
        return nullptr;
    }
    for (const Menu& menu : bar->menus) {
        for (const std::shared_ptr<MenuItem>& item : menu.items) {
            if (item->actionCommand.equals(id)) {
                return item;
            }
            for (const std::shared_ptr<MenuItem>& inner : item->items) {
                if (inner->actionCommand.equals(id)) {
                    return inner;
                }
            }
        }
    }
    return nullptr;
}

void Emulator::actionPerformed(const String& id) {
    DrawingHold hold;
    runMenuCommand(id);
}

void Emulator::runMenuCommand(const String& id) {
    if (id.equals("idSalir")) {
        emuExit(0);
    }
    if (id.equals("idHelp")) {
        m_window->showInformation("Help", kHelpText);
    }
    if (id.equals("idOpenMIDlet")) {
        // The chosen file is not used: the MIDlet is linked into the executable.
        if (m_window->chooseFileToOpen("Open MIDlet").status ==
            platform::FileChoice::Status::Unavailable) {
            m_window->showInformation("Open MIDlet",
                                      "The MIDlet is built into this program; there is no file "
                                      "to open.");
        }
    }
    if (id.equals("idCloseMIDlet")) {
        emuCloseMIDletRequest = true;
    }
    for (const KeyCommand& command : kKeyCommands) {
        if (id.equals(command.id)) {
            keyPressed(letter(command.key));
            keyReleased(letter(command.key));
        }
    }
    if (id.equals("idICall")) {
        keyPressed(letter('I'));
        Thread::sleep(1000);
        keyReleased(letter('I'));
    }
    bool sized = false;
    for (const ScreenSize& size : kScreenSizes) {
        if (id.equals(size.id)) {
            canvasWidth = size.width;
            canvasHeight = size.height;
            sized = true;
        }
    }
    if (id.equals("idScreenSize_PC")) {
        canvasZoom = 1;
    }
    for (std::size_t z = 0; z < kZoomIds.size(); ++z) {
        if (id.equals(kZoomIds[z])) {
            canvasZoom = static_cast<jint>(z) + 1;
            sized = true;
        }
    }
    if (id.equals("idSize_Auto")) {
        canvasZoom = autoZoom(canvasWidth, canvasHeight);
        sized = true;
    }
    if (id.equals("idAlwaysOnTop")) {
        emuAlwaysOnTop = !emuAlwaysOnTop;
        m_window->setAlwaysOnTop(emuAlwaysOnTop);
    }
    if (id.equals("idFullScreen")) {
        setdownWindow();
        Thread::sleep(500);
        emuFullScreenEnabled = !emuFullScreenEnabled;
        setupWindow(emuFullScreenEnabled);
    }
    if (sized) {
        afterSizeCommand();
    }
}

void Emulator::afterSizeCommand() {
    emuInit();
    resizeWindow();
    println("new Zoom factor: " + String::valueOf(canvasWidth.load()) + "x" +
            String::valueOf(canvasHeight.load()));
    for (std::size_t z = 0; z < kZoomIds.size(); ++z) {
        if (std::shared_ptr<MenuItem> item = getJMenuItem(m_menuBar, kZoomIds[z])) {
            item->selected = canvasZoom == static_cast<jint>(z) + 1;
        }
    }
}

} // namespace kxemu
