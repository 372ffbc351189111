/*
 * Takes the program from its command line to a running window loop. Building a launch creates the
 * emulator, applies the options to the emulator's static settings, makes the screen buffer and the
 * window, and starts the MIDlet class named by an option or by the manifest. A step that cannot go
 * on prints why and leaves the launch not started, which the entry point turns into exit status 1.
 * The order of the steps matters, because later ones read settings that earlier ones write.
 */
#include "host/Launch.h"

#include "host/Emulator.h"
#include "java/util/Random.h"
#include "render2d/GLMaster.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace kxemu {

using java::lang::Array;
using java::lang::String;

namespace {

// A decimal int, negative or not; none when the text is not one.
std::optional<jint> parseWhole(const String& text) {
    try {
        // Text outside the int range is refused as well, since parseInt throws for it too.
        return java::lang::Integer::parseInt(text);
    } catch (const java::lang::NumberFormatException&) {
        return std::nullopt;
    }
}

// The option values of one pass: each take advances the index onto the value it reads.
class OptionCursor {
public:
    // The index is the caller's own loop variable, held by reference: taking a value also makes
    // the loop in scanOptions() step over it.
    OptionCursor(const Array<String>& args, jint& index) : m_args(args), m_index(index) {}

    bool at(const char* option) const {
        return m_index < m_args.length() && m_args[m_index].equals(option);
    }
    // The next argument as text; false (index unchanged) when there is none.
    bool takeText(String& value) {
        if (m_index + 1 >= m_args.length()) {
            return false;
        }
        value = m_args[++m_index];
        return true;
    }
    // The next argument as a decimal int. A value that does not parse leaves the index on it
    // and returns false.
    bool takeInt(jint& value) {
        String text;
        if (!takeText(text)) {
            return false;
        }
        const std::optional<jint> number = parseWhole(text);
        // `value` is written only on success, so a bad number leaves the caller's setting alone.
        if (number) {
            value = *number;
        }
        return number.has_value();
    }

private:
    const Array<String>& m_args;
    jint& m_index;
};

void applyKeymap(const String& id) {
    // The id is stored whatever it is, but only the two ids below change other settings. Options
    // apply from left to right, so a keymap replaces softkeys given before it: "-softkeys -21 -22
    // -keymap SI-SL55" ends with -1 and -4, while the reverse order ends with -21 and -22.
    Emulator::emuKeyMap = id;
    if (id.equals("SI-SL55")) {
        Emulator::keypadUp = -59;
        Emulator::keypadDown = -60;
        Emulator::keypadLeft = -61;
        Emulator::keypadRight = -62;
        Emulator::keypadOk = -5;
        Emulator::leftSoftkey = -1;
        Emulator::rightSoftkey = -4;
    } else if (id.equals("PC")) {
        Emulator::emuUsePCKeyboard = true;
    }
}

const char* const kManifestPath = "META-INF/MANIFEST.MF";

// Says what an option wants instead of `value` (null: the value is missing) and returns false;
// the start then ends with status 1.
bool refuse(const char* option, const char* wanted, const String& value) {
    Emulator::printErrorLine(String("KorvexEmu: ") + option + " wants " + wanted +
                             (value.isNull() ? String(" after it") : ", not \"" + value + "\""));
    return false;
}

} // namespace

void Launch::main(int argc, char* argv[]) {
    // The launch is never destroyed: the game's threads may still use the emulator when the
    // process ends.
    std::unique_ptr<Launch> launch;
    try {
        // The program name in argv[0] is left out. An argc of 0 gives an empty array instead of a
        // negative length.
        Array<String> args(argc > 0 ? argc - 1 : 0);
        for (int i = 1; i < argc; ++i) {
            args[i - 1] = String(argv[i]);
        }
        launch = std::make_unique<Launch>(args);
    } catch (const std::exception& error) {
        // Does not return, so `launch` is set whenever the next check is reached.
        exitWithFailure(error);
    }
    // The reason was printed where the start failed; only the status is left to report.
    if (!launch->started()) {
        exitProcess(1);
    }
    try {
        // The window's event loop runs on this thread until an exit is requested, and its result
        // becomes the status of the process.
        exitProcess(Emulator::getEmulator()->emuRunWindowLoop());
    } catch (const std::exception& error) {
        exitWithFailure(error);
    }
}

// A failure nothing else handled ends the run with its message and status 1, instead of an
// abort that says no more than the exception's type.
void Launch::exitWithFailure(const std::exception& error) {
    Emulator::printErrorLine(String("KorvexEmu: ") + String(error.what()));
    exitProcess(1);
}

void Launch::exitProcess(int status) {
    // _Exit runs no destructors or exit handlers and need not flush the C streams, so buffered
    // output could be lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

Launch::Launch(const Array<String>& args) : Launch(args, platform::createDesktopWindow()) {}

Launch::~Launch() = default;

Launch::Launch(const Array<String>& args, std::unique_ptr<platform::Window> window) {
    printBanner();
    // Must come before the options are scanned: the Emulator constructor resets the keymap, the
    // frame rate limit, the debug flag and the PC keyboard flag, and would wipe out what -keymap,
    // -maxFPS and -debug had set.
    m_emulator = std::make_unique<Emulator>(std::move(window));
    // The automation is set up only when the options were accepted, and it needs the script path
    // and the frame list that the scan stored.
    if (!scanOptions(args) ||
        !Emulator::emuSetUpAutomation(m_inputScriptPath, m_screenshotFrames)) {
        return;
    }
    // Needs the final canvas size, so it follows the scan; it precedes the printout so that the
    // chosen font is shown.
    chooseHandsetFont();
    printConfiguration();
    // Set before the window is built, because opening the window reads it to decide whether to ask
    // for OpenGL.
    GLMaster::enabled = m_openGLRequested;
    if (!buildScreenAndWindow()) {
        return;
    }
    // Set before the class is looked up: without a class the launch still counts as started, and
    // the window opens with no MIDlet running.
    m_started = true;
    const String className = classToLaunch();
    if (!className.isNull()) {
        m_emulator->emuStart(className);
    }
}

void Launch::printBanner() {
    for (const char* line :
         {" ", "KorvexEmu v2.1 - Rev.5", "-------------------------", " ", "usage:",
          "korvexemu -canvas 240 320 -zoom 1 -softkeys -21 -22 -font SI-SL55 -keymap SI-SL55", " ",
          "-headless (no visible window: SDL's offscreen video driver)",
          "-frames N (end with status 0 after N presented frames)",
          "-input FILE (replay the input events of a script, see docs/input-script.md)",
          "-screenshots N,M,... (save those presented frames as screenshots)",
          "-seed N (random numbers the game does not seed itself repeat from run to run)", " "}) {
        Emulator::printLine(line);
    }
}

// Each pass looks at one argument and moves the index over the values it takes. Arguments that
// match no option are passed over silently. A refused option does not stop the scan, so several
// mistakes are reported in one run, and `usable` never turns true again.
bool Launch::scanOptions(const Array<String>& args) {
    bool usable = true;
    for (jint i = 0; i < args.length(); ++i) {
        OptionCursor option(args, i);
        jint left = 0;
        jint right = 0;
        const bool canvasMatched = option.at("-canvas");
        // The width is stored before the height is read, so "-canvas 240" changes the width alone.
        // With "-canvas 240 320" at index 0 the index ends on 2, and the next pass starts at 3.
        if (canvasMatched && option.takeInt(left)) {
            Emulator::canvasWidth = left;
            if (option.takeInt(right)) {
                Emulator::canvasHeight = right;
            }
        }
        // A -canvas value that is not a number leaves the index on that argument, which could
        // itself be -softkeys; the flag keeps this check out of the pass that matched -canvas.
        if (!canvasMatched && option.at("-softkeys") && option.takeInt(left)) {
            Emulator::leftSoftkey = left;
            if (option.takeInt(right)) {
                Emulator::rightSoftkey = right;
            }
        }
        if (option.at("-zoom") && option.takeInt(left)) {
            Emulator::canvasZoom = left;
        }
        if (option.at("-debug")) {
            Emulator::emuShowDebugInfo = true;
        }
        String text;
        // takeText accepts whatever comes next, even text that begins with a dash.
        if (option.at("-font") && option.takeText(text)) {
            Emulator::emuHandsetFont = text;
        }
        if (option.at("-3d")) {
            // Only noted here; the constructor hands it to GLMaster once the scan has succeeded.
            m_openGLRequested = true;
        }
        if (option.at("-maxFPS") && option.takeInt(left)) {
            Emulator::emuMaxFPS = left;
        }
        if (option.at("-keymap") && option.takeText(text)) {
            applyKeymap(text);
        }
        if (option.at("-MIDletClass") && option.takeText(text)) {
            m_className = text;
        }
        if (option.at("-headless")) {
            Emulator::emuHeadless = true;
        }
        // The host's own automation options are checked strictly: a run whose end or
        // script was mistyped would otherwise go on for ever.
        if (option.at("-frames")) {
            const bool given = option.takeText(text);
            const std::optional<jint> frames = given ? parseWhole(text) : std::nullopt;
            // A missing value, text that is no number, and a number below 1 all end in the
            // refusal: "-frames 0" prints that it wants a number of frames of 1 or more, not "0".
            if (frames && *frames > 0) {
                Emulator::emuMaxFrames = *frames;
            } else {
                usable =
                    refuse("-frames", "a number of frames of 1 or more", given ? text : String());
            }
        }
        if (option.at("-input")) {
            if (option.takeText(text)) {
                m_inputScriptPath = text;
            } else {
                usable = refuse("-input", "the path of a script file", String());
            }
        }
        if (option.at("-screenshots") && option.takeText(text)) {
            // Kept as plain text here; the list is handed on to emuSetUpAutomation.
            m_screenshotFrames = text;
        }
        if (option.at("-seed")) {
            const bool given = option.takeText(text);
            const std::optional<jint> seed = given ? parseWhole(text) : std::nullopt;
            if (seed) {
                // Zero and negative seeds are accepted. The seed takes effect during the scan,
                // before the MIDlet is started.
                java::util::Random::emuUseSeedSequence(*seed);
            } else {
                usable = refuse("-seed", "a whole number", given ? text : String());
            }
        }
    }
    return usable;
}

void Launch::chooseHandsetFont() {
    // A font given with -font wins over the choice by size.
    if (!Emulator::emuHandsetFont.isNull()) {
        return;
    }
    // Multiplied in 64 bits, as the sizes come from the command line and their product may not fit
    // in 32.
    const std::int64_t area =
        std::int64_t{Emulator::canvasWidth} * std::int64_t{Emulator::canvasHeight};
    // The limits are inclusive lower bounds on the canvas area, tested from the largest down. A
    // 240x320 canvas has 76800 pixels and gets SE-S700; 176x208 has 36608 and gets NK-6600;
    // 128x128 has 16384 and gets NK-3300.
    if (area >= 56000) {
        Emulator::emuHandsetFont = "SE-S700";
    } else if (area >= 28000) {
        Emulator::emuHandsetFont = "NK-6600";
    } else if (area >= 18000) {
        Emulator::emuHandsetFont = "NK-6020";
    } else if (area >= 12000) {
        Emulator::emuHandsetFont = "NK-3300";
    } else {
        Emulator::emuHandsetFont = "SI-SL55";
    }
}

void Launch::printConfiguration() {
    Emulator::printLine("Current configuration:");
    Emulator::printLine("----------------------");
    Emulator::printLine("Canvas: " + String::valueOf(Emulator::canvasWidth.load()) + "x" +
                        String::valueOf(Emulator::canvasHeight.load()));
    Emulator::printLine("Zoom: x" + String::valueOf(Emulator::canvasZoom.load()));
    Emulator::printLine("Softkeys: (" + String::valueOf(Emulator::leftSoftkey.load()) + ")(" +
                        String::valueOf(Emulator::rightSoftkey.load()) + ")");
    Emulator::printLine("Font: " + Emulator::emuHandsetFont);
    Emulator::printLine("Keymap: " + Emulator::emuKeyMap);
    Emulator::printLine(" ");
}

bool Launch::buildScreenAndWindow() {
    try {
        // Comes before the window because it also loads the saved full-screen preference, which
        // the window layout then follows.
        m_emulator->emuInit();
    } catch (const std::exception& error) {
        Emulator::printErrorLine(
            "KorvexEmu: cannot create a " + String::valueOf(Emulator::canvasWidth.load()) + "x" +
            String::valueOf(Emulator::canvasHeight.load()) + " screen: " + String(error.what()));
        return false;
    }
    // With an applet no window is opened here, and the step still counts as done.
    if (Emulator::applet) {
        return true;
    }
    try {
        // The argument decides the mode only while emuUsePCKeyboard is false. The Emulator
        // constructor sets it to true, so normally the preference loaded by emuInit() stands.
        m_emulator->setupWindow(PC_FULLCREEN);
    } catch (const java::lang::IllegalStateException& error) {
        Emulator::printErrorLine("KorvexEmu: " + error.getMessage() +
                                 ". Without a display, run with -headless.");
        return false;
    }
    return true;
}

String Launch::classToLaunch() const {
    // The -MIDletClass option wins over the manifest. With an applet the manifest is not read, so
    // the result may be null.
    if (!m_className.isNull() || Emulator::applet) {
        return m_className;
    }
    const Array<jbyte> bytes = Emulator::loadFile(kManifestPath);
    if (bytes.isNull()) {
        Emulator::printLine(kManifestPath);
        return nullptr;
    }
    // The length is passed explicitly because the file's bytes carry no terminating zero.
    return manifestClassName(
        String(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.length())));
}

// Cuts the class out by position. For "MIDlet-1: A,,B" and CR at the start of the text, the commas
// are at 11 and 12 and the CR at 14, so characters 13 up to 14 give "B"; an empty icon field is
// fine. Each failure prints its own message and returns null.
String Launch::manifestClassName(const String& manifest) {
    const jint attribute = manifest.indexOf("MIDlet-1:");
    if (attribute < 0) {
        Emulator::printErrorLine(String(kManifestPath) +
                                 ": no \"MIDlet-1:\" attribute names the MIDlet to start.");
        return nullptr;
    }
    // The attribute's line ends with CR LF; its value is name, icon, class.
    const jint lineEnd = manifest.indexOf(u'\r', attribute);
    if (lineEnd < 0) {
        Emulator::printErrorLine(String(kManifestPath) +
                                 ": the \"MIDlet-1:\" line does not end with CR LF.");
        return nullptr;
    }
    const jint firstComma = manifest.indexOf(u',', attribute + 1);
    // Without the test for -1 the search would start again at index 0 and could find a comma in an
    // earlier attribute.
    const jint secondComma = firstComma < 0 ? -1 : manifest.indexOf(u',', firstComma + 1);
    // Testing the second comma is enough: if the first already lies beyond the line end, the
    // second does too. This keeps commas of later lines from being taken for fields of this one.
    if (secondComma < 0 || secondComma > lineEnd) {
        Emulator::printErrorLine(String(kManifestPath) +
                                 ": \"MIDlet-1:\" needs three fields: name, icon, class.");
        return nullptr;
    }
    // The class runs to the end of the line, so a further comma would stay part of the name. The
    // trim drops the blank usually written after the comma.
    String className = manifest.substring(secondComma + 1, lineEnd).trim();
    if (className.isEmpty()) {
        Emulator::printErrorLine(String(kManifestPath) +
                                 ": the class field of \"MIDlet-1:\" is empty.");
        return nullptr;
    }
    return className;
}

} // namespace kxemu
