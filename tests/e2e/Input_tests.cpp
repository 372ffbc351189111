// Input end to end: scripts (-input) push real SDL events into the running headless host, and
// the probe canvases report what they receive; screenshots (-screenshots) and the settings
// record are read back from the run's folder.
#include "support/Png.h"
#include "support/Runs.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

using namespace kxtest;

namespace {

// Plays input scripts into a probe program and judges the host by the lines the probe prints. Most
// tests go one way: script text is written to a scratch folder, the host runs for a fixed number
// of frames, the output is filtered down to one family of reports, and the result is compared as a
// whole ordered list, so a missing, extra or swapped event fails. A script line starts with the
// frame at which its event is due, so the frame limit has to lie beyond the last event. Tests that
// look at files afterwards, or start the host again in the same folder, keep the folder themselves
// instead of using the short helper.
void writeScript(const ScratchDir& dir, const std::string& text) {
    std::ofstream(dir.path() / "script.txt") << text;
}

// The probe's lines after it became ready, without the "probe: " prefix, keeping only those
// that start with one of `prefixes`.
std::vector<std::string> probeLines(const RunResult& run,
                                    const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    // Lines printed before "probe: ready" are dropped, so reports made while the probe is still
    // starting up cannot shift the expected lists.
    bool ready = false;
    for (const std::string& line : run.outLines()) {
        if (line == "probe: ready") {
            ready = true;
            continue;
        }
        // rfind with position 0 can match nowhere but at the start of the line, which makes it a
        // starts-with test.
        if (!ready || line.rfind("probe: ", 0) != 0) {
            continue;
        }
        // 7 is the length of "probe: ", so "probe: keyPressed -5" becomes "keyPressed -5".
        const std::string body = line.substr(7);
        for (const std::string& prefix : prefixes) {
            if (body.rfind(prefix, 0) == 0) {
                lines.push_back(body);
                // Without the break, a line that starts with two of the prefixes would be added
                // twice.
                break;
            }
        }
    }
    return lines;
}

// The scratch folder is local to this call, so a caller gets the captured output but has no path
// to the files of the run. `zoom` travels in the environment rather than as the -zoom option.
// `frames` must be raised when a script has events near or after frame 60.
RunResult runScript(const std::string& midlet, const std::string& script,
                    std::vector<std::string> extraArgs = {}, const std::string& zoom = "1",
                    int frames = 60) {
    ScratchDir dir;
    writeScript(dir, script);
    RunOptions options;
    options.environment = {{"KX_E2E_ZOOM", zoom}};
    // The fixed 240 by 320 canvas is what the pointer test relies on: positions beyond the edge
    // are expected at 239 and 319.
    std::vector<std::string> args{"-canvas",
                                  "240",
                                  "320",
                                  "-MIDletClass",
                                  midlet,
                                  "-input",
                                  (dir.path() / "script.txt").string(),
                                  "-frames",
                                  std::to_string(frames)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return runHeadless(kProbeHost, args, dir, options);
}

} // namespace

// One run covers the whole table, one key per frame. Letters and keypad digits arrive as their
// ASCII codes (A is 65, Keypad 5 is 53), while the directions, Return, Space and Escape arrive as
// negative phone codes.
TEST(Input, PcSchemePassesTheTableCodes) {
    struct Row {
        const char* key;
        // What the key must report, in order. An empty list means that the key reports nothing, as
        // for the 5 of the main row and PageDown; Left Shift is expected to report its press but
        // no release.
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"Return", {"keyPressed -5", "keyReleased -5"}},
        {"Space", {"keyPressed -5", "keyReleased -5"}},
        {"Escape", {"keyPressed -6", "keyReleased -6"}},
        {"Left", {"keyPressed -3", "keyReleased -3"}},
        {"Up", {"keyPressed -1", "keyReleased -1"}},
        {"Right", {"keyPressed -4", "keyReleased -4"}},
        {"Down", {"keyPressed -2", "keyReleased -2"}},
        {"A", {"keyPressed 65", "keyReleased 65"}},
        {"Z", {"keyPressed 90", "keyReleased 90"}},
        {"Keypad 0", {"keyPressed 48", "keyReleased 48"}},
        {"Keypad 5", {"keyPressed 53", "keyReleased 53"}},
        {"Keypad 9", {"keyPressed 57", "keyReleased 57"}},
        {"F1", {"keyPressed 112", "keyReleased 112"}},
        {"F12", {"keyPressed 123", "keyReleased 123"}},
        {"Backspace", {"keyPressed 8", "keyReleased 8"}},
        {"Left Ctrl", {"keyPressed 17", "keyReleased 17"}},
        {"Left Alt", {"keyPressed 18", "keyReleased 18"}},
        {"Delete", {"keyPressed 127", "keyReleased 127"}},
        {"Left Shift", {"keyPressed 16"}},
        {"5", {}},
        {"PageDown", {}},
    };
    std::string script;
    std::vector<std::string> expected;
    int frame = 10;
    // The 21 rows take frames 10 to 30, well inside the default 60. A new row needs no frame
    // number of its own, but enough of them would run into the limit.
    for (const Row& row : rows) {
        script += std::to_string(frame++) + " key " + row.key + "\n";
        expected.insert(expected.end(), row.expected.begin(), row.expected.end());
    }
    const RunResult run = runScript("InputProbe", script);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The filter "key" lets both keyPressed and keyReleased through, so a report from a row with
    // an empty list shows up as an extra entry and fails the comparison.
    EXPECT_EQ(probeLines(run, {"key"}), expected) << run.out;
    expectNoSanitizerReport(run);
}

// Space and Return still give -5 under this keymap; it is the directions that move: Up from -1 to
// -59, Down from -2 to -60, Left from -3 to -61 and Right from -4 to -62.
TEST(Input, Sl55KeymapChangesOkAndDirections) {
    const RunResult run =
        runScript("InputProbe",
                  "10 key Space\n11 key Return\n12 key Left\n13 key Up\n14 key Right\n"
                  "15 key Down\n",
                  {"-keymap", "SI-SL55"});
    ASSERT_TRUE(run.exited);
    const std::vector<std::string> expected = {
        "keyPressed -5",  "keyReleased -5",  "keyPressed -5",  "keyReleased -5",
        "keyPressed -61", "keyReleased -61", "keyPressed -59", "keyReleased -59",
        "keyPressed -62", "keyReleased -62", "keyPressed -60", "keyReleased -60"};
    EXPECT_EQ(probeLines(run, {"key"}), expected) << run.out;
}

// At zoom 2 the odd window positions show that the division rounds down: 25, 9 becomes 12, 4 and
// 51, 33 becomes 25, 16. A press at -7 is held at 0, and 5000, which would be 2500, is held at 239
// and 319, the last column and row of the canvas.
TEST(Input, PointerPositionsAreDividedByTheZoomAndClamped) {
    const RunResult run = runScript("InputProbe",
                                    "10 mouse-press 25 9\n"
                                    "11 mouse-drag 51 33\n"
                                    "12 mouse-release 25 9\n"
                                    "13 mouse-press -7 9\n"
                                    "14 mouse-release 5000 5000\n"
                                    "15 mouse-move 101 3\n"
                                    "16 mouse-press 25 9 right\n"
                                    "17 mouse-release 25 9 right\n"
                                    "18 mouse-press 25 9 middle\n"
                                    "19 wheel -1\n",
                                    {}, "2");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The move to 101, 3 has no button down and still arrives as pointerDragged 50 1. The right
    // and middle buttons and the wheel, which follow it in the script, leave no line here.
    const std::vector<std::string> expected = {"pointerPressed 12 4",     "pointerDragged 25 16",
                                               "pointerReleased 12 4",    "pointerPressed 0 4",
                                               "pointerReleased 239 319", "pointerDragged 50 1"};
    // The prefixes go beyond "pointer" so that a right button or wheel event reported under
    // another name would also land in the list and fail the test.
    EXPECT_EQ(probeLines(run, {"pointer", "desktop", "wheel", "mouse"}), expected) << run.out;
}

// The counterpart of the pointer test for a canvas that reports desktop events. The left button
// comes as desktopPressed, and since "pointer" is in the filter too, a second report as
// pointerPressed would be noticed.
TEST(Input, DesktopCanvasGetsBothButtonsAndTheWheel) {
    const RunResult run = runScript("DesktopInputProbe",
                                    "10 mouse-press 25 9 right\n"
                                    "11 mouse-release 27 11 right\n"
                                    "12 mouse-press 40 40\n"
                                    "13 mouse-release 40 40\n"
                                    "14 mouse-press 40 40 middle\n"
                                    "15 wheel -1\n"
                                    "16 wheel 2\n",
                                    {}, "2");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The wheel lines of the script carry no position, and the reports show 20 20, the place of
    // the last mouse event (40, 40 at zoom 2). Wheel -1 reads as up; wheel 2 reads as a single
    // down, not two. The middle press leaves no line.
    const std::vector<std::string> expected = {
        "desktopPressed 12 4 right",  "desktopReleased 13 5 right", "desktopPressed 20 20 left",
        "desktopReleased 20 20 left", "wheelScrolled 20 20 up",     "wheelScrolled 20 20 down"};
    EXPECT_EQ(probeLines(run, {"pointer", "desktop", "wheel", "mouse"}), expected) << run.out;
}

// S is pressed at frames 20, 40 and 60, so this run needs 90 frames instead of the default 60 to
// see the last press handled.
TEST(Input, PhoneSchemeKeypadAndZoomCycle) {
    const RunResult run = runScript("PhoneInputProbe",
                                    "10 key Return\n11 key 5\n12 key Keypad 5\n13 key C\n"
                                    "14 key V\n15 key Z\n16 key X\n17 key Delete\n"
                                    "18 key PageDown\n19 key A\n"
                                    "20 key S\n40 key S\n60 key S\n",
                                    {}, "1", 90);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Both 5 keys give 53 here, unlike in the PC scheme. C and V give 42 and 35, the codes of *
    // and #. Z and Delete share -6, X and PageDown share -7, and A and S report no key at all.
    const std::vector<std::string> keys = {
        "keyPressed -5",  "keyReleased -5", "keyPressed 53",  "keyReleased 53", "keyPressed 53",
        "keyReleased 53", "keyPressed 42",  "keyReleased 42", "keyPressed 35",  "keyReleased 35",
        "keyPressed -6",  "keyReleased -6", "keyPressed -7",  "keyReleased -7", "keyPressed -6",
        "keyReleased -6", "keyPressed -7",  "keyReleased -7"};
    EXPECT_EQ(probeLines(run, {"key"}), keys) << run.out;
    // Four lines for three presses of S: the zoom the run starts with, then 2, 3 and back to 1.
    const std::vector<std::string> zooms = {"zoom 1", "zoom 2", "zoom 3", "zoom 1"};
    EXPECT_EQ(probeLines(run, {"zoom"}), zooms) << run.out;
}

// F11 switches to full screen once per press and reaches the canvas as 122; the switch is
// saved, so the next run starts full screen.
TEST(Input, F11SwitchesFullScreenAndSavesIt) {
    // The three runs share this folder, because the settings written by one have to be found by
    // the next.
    ScratchDir dir;
    RunOptions options;
    options.environment = {{"KX_E2E_SETTINGS_BYTE", "0"}};
    // An ASSERT, since the rest says nothing about F11 unless the starting settings were really
    // written.
    ASSERT_TRUE(runHeadless(kProbeHost, {"-MIDletClass", "SettingsWriter"}, dir, options)
                    .outHasLine("probe: settings written"));
    writeScript(dir, "10 key F11\n");
    const RunResult run =
        runHeadless(kProbeHost,
                    {"-canvas", "240", "320", "-MIDletClass", "InputProbe", "-input",
                     (dir.path() / "script.txt").string(), "-frames", "40", "-debug"},
                    dir, options);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> expected = {"keyPressed 122", "keyReleased 122"};
    EXPECT_EQ(probeLines(run, {"key"}), expected) << run.out;
    // This run gets neither a script nor the settings byte in its environment, so the full screen
    // flag it reports has to come from what the run before it saved.
    const RunResult next = runHeadless(kProbeHost, {"-MIDletClass", "FullScreenProbe"}, dir);
    EXPECT_TRUE(next.outHasLine("probe: full screen 1 zoom 1")) << next.out;
}

// A stored byte of 2 must not count as full screen merely because it is not zero; together with
// the test above, this pins the reading of the byte.
TEST(Input, SettingsByteTwoReadsAsWindowed) {
    ScratchDir dir;
    RunOptions options;
    options.environment = {{"KX_E2E_SETTINGS_BYTE", "2"}};
    ASSERT_TRUE(runHeadless(kProbeHost, {"-MIDletClass", "SettingsWriter"}, dir, options)
                    .outHasLine("probe: settings written"));
    const RunResult run =
        runHeadless(kProbeHost, {"-zoom", "2", "-MIDletClass", "FullScreenProbe"}, dir);
    EXPECT_TRUE(run.outHasLine("probe: full screen 0 zoom 2")) << run.out;
}

// Focus changes become hideNotify/showNotify; the 50 ms debounce folds the deactivation and
// focus loss SDL reports together, and drops an event that follows the last one too closely.
// The debounce also counts from the host's start, which can be under 50 ms before frame 20, and
// from the end of the last event's handling, which for a focus loss waits 60 ms. The probe's
// frames are at least 2 ms apart, so the first event at frame 60 and 100 frames between the
// others leave ample room.
TEST(Input, FocusEventsWithTheDebounce) {
    // With frames at least 2 ms apart, frame 60 comes no earlier than 120 ms after the start, and
    // 100 frames make at least 200 ms, more than the 60 ms wait and the 50 ms debounce together.
    // Moving the events closer makes the test depend on the speed of the machine.
    const RunResult run = runScript("InputProbe",
                                    "60 focus-gained\n"
                                    "160 focus-lost\n"
                                    "260 focus-gained\n"
                                    "360 focus-lost\n"
                                    "360 focus-gained\n",
                                    {}, "1", 440);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Five events, four reports: the gain at frame 360 comes in the same frame as the loss before
    // it and is the one dropped.
    const std::vector<std::string> expected = {"showNotify", "hideNotify", "showNotify",
                                               "hideNotify"};
    EXPECT_EQ(probeLines(run, {"showNotify", "hideNotify"}), expected) << run.out;
}

// The simulated incoming call (phone scheme, I held): hideNotify, a grey screen while it
// lasts, showNotify when I is let go.
TEST(Input, IncomingCallGreysTheScreen) {
    ScratchDir dir;
    writeScript(dir, "20 key-press I\n30 key-release I\n");
    const RunResult run =
        runHeadless(kProbeHost,
                    {"-canvas", "60", "40", "-MIDletClass", "PhoneInputProbe", "-input",
                     (dir.path() / "script.txt").string(), "-screenshots", "25", "-frames", "40"},
                    dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> expected = {"hideNotify", "showNotify"};
    EXPECT_EQ(probeLines(run, {"showNotify", "hideNotify"}), expected) << run.out;
    const Png shot = readPng(dir.path() / "Screenshots" / "shot_00.png");
    // The sizes are asserted first because the pixel count below is compared with 60 * 40 = 2400,
    // which means a fully grey picture only if the picture has that size.
    ASSERT_EQ(shot.width, 60);
    ASSERT_EQ(shot.height, 40);
    EXPECT_EQ(std::count(shot.rgb.begin(), shot.rgb.end(), 0xAAAAAAu), 60 * 40);
}

// A scripted run ends in a known state: three key presses paint the screen 0x303030, which the
// screenshot of the last frame shows; earlier shots in the folder are kept.
TEST(Input, ScriptedRunEndsInAKnownStateShownByItsScreenshot) {
    ScratchDir dir;
    // The folder is made and filled before the run, so the host finds the numbers 00 and 01 taken
    // and has to go on with 02.
    std::filesystem::create_directories(dir.path() / "Screenshots");
    std::ofstream(dir.path() / "Screenshots" / "shot_00.png") << "kept";
    std::ofstream(dir.path() / "Screenshots" / "shot_01.png") << "kept";
    // Left Shift is pressed and not released, which still counts as the third press. The first
    // line also shows that a script may hold # comments.
    writeScript(dir, "# three presses\n10 key A\n12 key Keypad 5\n14 key-press Left Shift\n");
    const RunResult run =
        runHeadless(kProbeHost,
                    {"-canvas", "64", "48", "-MIDletClass", "InputProbe", "-input",
                     (dir.path() / "script.txt").string(), "-screenshots", "5,30", "-frames", "30"},
                    dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::ifstream kept(dir.path() / "Screenshots" / "shot_00.png");
    std::string text;
    kept >> text;
    // The old file must still hold its own text; its mere existence would not show that it was
    // left alone.
    EXPECT_EQ(text, "kept");
    // Screenshots are numbered in the order taken, not by frame: shot_02 is frame 5, before the
    // first press at frame 10 and so still black, and shot_03 is frame 30.
    const Png first = readPng(dir.path() / "Screenshots" / "shot_02.png");
    const Png last = readPng(dir.path() / "Screenshots" / "shot_03.png");
    ASSERT_EQ(last.width, 64);
    ASSERT_EQ(last.height, 48);
    EXPECT_EQ(last.channels, 3);
    EXPECT_EQ(std::count(last.rgb.begin(), last.rgb.end(), 0x303030u), 64 * 48);
    ASSERT_EQ(first.width, 64);
    EXPECT_EQ(std::count(first.rgb.begin(), first.rgb.end(), 0x000000u), 64 * 48);
}

TEST(Input, BadScriptStopsTheStartWithItsLine) {
    const RunResult run = runScript("InputProbe", "10 key A\n11 jump 3\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("line 2: unknown event \"jump\""), std::string::npos) << run.err;
}

// Files that are no script are refused at once: a device that never ends, a pipe nobody
// writes to, a file far larger than any script, UTF-16 text. A UTF-8 byte-order mark is fine.
TEST(Input, FilesThatAreNoScriptStopTheStartAtOnce) {
    ScratchDir dir;
    const std::filesystem::path fifo = dir.path() / "fifo";
    // Opening a pipe for reading normally waits until somebody opens it for writing, so a host
    // that opened it without a check would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = dir.path() / "huge.txt";
    std::ofstream(huge) << "10 key A\n";
    // 16 << 20 is 16777216, so the file is one byte over the limit. It begins with a valid event,
    // which leaves its size as the reason to refuse it.
    std::filesystem::resize_file(huge, (std::uintmax_t{16} << 20) + 1);
    const std::filesystem::path utf16 = dir.path() / "utf16.txt";
    // The length 16 has to be given, since the text holds zero bytes and would otherwise end at
    // the first one: 2 bytes of mark and 7 characters of 2 bytes. The literal is split after \xFE
    // because the 1 would be read as part of the hex escape.
    std::ofstream(utf16, std::ios::binary) << std::string("\xFF\xFE"
                                                          "1\0 \0k\0e\0y\0 \0A\0",
                                                          16);
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", "KorvexEmu: input script: /dev/zero is not a regular file"},
        {fifo.string(), "KorvexEmu: input script: " + fifo.string() + " is not a regular file"},
        {huge.string(),
         "KorvexEmu: input script: " + huge.string() + " holds more than 16777216 bytes"},
        {utf16.string(), "UTF-16 byte-order mark"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        // A host that hangs on one of these files is stopped after 10 seconds and fails the check
        // on `terminated`, instead of holding up the whole test program.
        options.terminateAfter = std::chrono::milliseconds(10000);
        const RunResult run = runHeadless(
            kProbeHost, {"-MIDletClass", "InputProbe", "-input", c.path, "-frames", "20"}, dir,
            options);
        EXPECT_FALSE(run.terminated) << c.path;
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.exitStatus, 1) << c.path;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        expectNoSanitizerReport(run);
    }
}

TEST(Input, AScriptWithAUtf8ByteOrderMarkWorks) {
    // The literal is split so that the 1 of "10" is not taken as another digit of \xBF. The mark
    // stands directly before the frame number, so it has to be skipped before the number is read.
    const RunResult run = runScript("InputProbe", "\xEF\xBB\xBF"
                                                  "10 key A\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(probeLines(run, {"key"}),
              (std::vector<std::string>{"keyPressed 65", "keyReleased 65"}))
        << run.out;
}
