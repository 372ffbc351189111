// Start-up of the real executables: banner, option scanning, handset font, configuration
// print-out and the manifest.
#include "support/Runs.h"

#include <fstream>
#include <sys/stat.h>

using namespace kxtest;

namespace {

// Starts the executables, nearly always in a fresh scratch folder, and checks how far the start
// gets and what it prints on the way. The output has a fixed order: this banner, then the
// configuration block, then the launch of the class. The tests lean on that order, using the
// length of the banner as the offset of the block behind it, so a line added to the banner here
// must match one printed by the program. Starts that should be refused are checked by their exit
// status, their message and the absence of "Starting MIDlet".
const std::vector<std::string> kBanner = {
    " ",
    "KorvexEmu v2.1 - Rev.5",
    "-------------------------",
    " ",
    "usage:",
    "korvexemu -canvas 240 320 -zoom 1 -softkeys -21 -22 -font SI-SL55 -keymap SI-SL55",
    " ",
    "-headless (no visible window: SDL's offscreen video driver)",
    "-frames N (end with status 0 after N presented frames)",
    "-input FILE (replay the input events of a script, see docs/input-script.md)",
    "-screenshots N,M,... (save those presented frames as screenshots)",
    "-seed N (random numbers the game does not seed itself repeat from run to run)",
    " ",
};

// The expected values are kept as the text that is printed, so nothing is converted before the
// comparison.
struct Configuration {
    std::string canvas;
    std::string zoom;
    // Holds the closing bracket and the second pair, as in "-6)(-7)"; the first opening bracket is
    // added with the label, which gives "Softkeys: (-6)(-7)".
    std::string softkeys;
    std::string font;
    std::string keymap;
};

// Gives 8 lines, including the rule below the heading and the " " at the end. The option test cuts
// exactly 8 lines out of the output, so a change in one place needs the other.
std::vector<std::string> configurationLines(const Configuration& c) {
    return {"Current configuration:",   "----------------------",
            "Canvas: " + c.canvas,      "Zoom: x" + c.zoom,
            "Softkeys: (" + c.softkeys, "Font: " + c.font,
            "Keymap: " + c.keymap,      " "};
}

// The output lines from `from` on, `count` of them.
std::vector<std::string> slice(const std::vector<std::string>& lines, std::size_t from,
                               std::size_t count) {
    // Output that is too short comes back whole: nothing is read past its end, and the failed
    // comparison shows what the program did print.
    if (lines.size() < from + count) {
        return lines;
    }
    return {lines.begin() + from, lines.begin() + from + count};
}

// Written in binary mode so that the bytes land in the file as given; the tests below depend on
// whether a line ends with CR LF or with LF alone.
void writeManifest(const ScratchDir& dir, const std::string& bytes) {
    std::filesystem::create_directories(dir.path() / "META-INF");
    std::ofstream(dir.path() / "META-INF" / "MANIFEST.MF", std::ios::binary) << bytes;
}

} // namespace

TEST(Launch, BannerAndDefaultConfigurationByteForByte) {
    ScratchDir dir;
    const RunResult run = runHeadless(kGame, {"-frames", "1"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The text is joined into one string instead of being compared line by line, so the line ends
    // and the lines that hold a single space count as well.
    std::string expected;
    for (const std::string& line : kBanner) {
        expected += line + "\n";
    }
    for (const std::string& line :
         configurationLines({"800x600", "1", "-6)(-7)", "SE-S700", "Generic"})) {
        expected += line + "\n";
    }
    expected += " \n \nStarting MIDlet\n---------------\nLaunching class: Brennic\n";
    // Just the start of the output is compared, since the game may print more once it is launched.
    // Shorter output is no problem for substr, which returns what there is.
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    expectNoSanitizerReport(run);
}

// `args` leaves out what ends the run; the test adds that itself.
struct OptionCase {
    std::vector<std::string> args;
    Configuration expected;
};

class LaunchOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(LaunchOptions, ConfigurationPrintOut) {
    ScratchDir dir;
    std::vector<std::string> args = GetParam().args;
    // Goes behind the options of the case, so that their own order, which several cases are about,
    // stays as written.
    args.insert(args.end(), {"-frames", "1"});
    const RunResult run = runHeadless(kGame, args, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The banner has 13 lines, so the configuration block is taken from index 13 to index 20.
    EXPECT_EQ(slice(run.outLines(), kBanner.size(), 8), configurationLines(GetParam().expected));
    expectNoSanitizerReport(run);
}

// The canvas sizes come in pairs around a threshold. 280x200 is 56000 and gets SE-S700, 29x1931 is
// 55999 and gets NK-6600. In the same way 200x140 and 9x3111 are 28000 and 27999, 150x120 and
// 41x439 are 18000 and 17999, and 120x100 and 13x923 are 12000 and 11999. The odd shapes are there
// to hit a product exactly one below.
INSTANTIATE_TEST_SUITE_P(
    Edges, LaunchOptions,
    testing::Values(
        // The handset font follows the screen area; an area on a threshold takes that row.
        OptionCase{{"-canvas", "176", "208"}, {"176x208", "1", "-6)(-7)", "NK-6600", "Generic"}},
        OptionCase{{"-canvas", "128", "128"}, {"128x128", "1", "-6)(-7)", "NK-3300", "Generic"}},
        OptionCase{{"-canvas", "240", "320"}, {"240x320", "1", "-6)(-7)", "SE-S700", "Generic"}},
        OptionCase{{"-canvas", "280", "200"}, {"280x200", "1", "-6)(-7)", "SE-S700", "Generic"}},
        OptionCase{{"-canvas", "29", "1931"}, {"29x1931", "1", "-6)(-7)", "NK-6600", "Generic"}},
        OptionCase{{"-canvas", "200", "140"}, {"200x140", "1", "-6)(-7)", "NK-6600", "Generic"}},
        OptionCase{{"-canvas", "9", "3111"}, {"9x3111", "1", "-6)(-7)", "NK-6020", "Generic"}},
        OptionCase{{"-canvas", "150", "120"}, {"150x120", "1", "-6)(-7)", "NK-6020", "Generic"}},
        OptionCase{{"-canvas", "41", "439"}, {"41x439", "1", "-6)(-7)", "NK-3300", "Generic"}},
        OptionCase{{"-canvas", "120", "100"}, {"120x100", "1", "-6)(-7)", "NK-3300", "Generic"}},
        OptionCase{{"-canvas", "13", "923"}, {"13x923", "1", "-6)(-7)", "SI-SL55", "Generic"}},
        // A named font wins over the area.
        OptionCase{{"-canvas", "128", "128", "-font", "SE-S700"},
                   {"128x128", "1", "-6)(-7)", "SE-S700", "Generic"}},
        // A width that does not parse leaves both sizes; the 320 is skipped.
        OptionCase{{"-canvas", "abc", "320"}, {"800x600", "1", "-6)(-7)", "SE-S700", "Generic"}},
        // A first value that parsed stays in effect.
        OptionCase{{"-canvas", "240", "abc"}, {"240x600", "1", "-6)(-7)", "SE-S700", "Generic"}},
        // The soft keys: -keymap SI-SL55 sets them, a later -softkeys overrides, and back.
        OptionCase{{"-keymap", "SI-SL55", "-softkeys", "-21", "-22"},
                   {"800x600", "1", "-21)(-22)", "SE-S700", "SI-SL55"}},
        OptionCase{{"-softkeys", "-21", "-22", "-keymap", "SI-SL55"},
                   {"800x600", "1", "-1)(-4)", "SE-S700", "SI-SL55"}},
        // -softkeys is not tested in a pass that matched -canvas: the failed height leaves
        // the index on "-softkeys", and its values are then skipped as unknown arguments.
        OptionCase{{"-canvas", "240", "-softkeys", "-21", "-22"},
                   {"240x600", "1", "-6)(-7)", "SE-S700", "Generic"}},
        OptionCase{{"-keymap", "NK-Other"}, {"800x600", "1", "-6)(-7)", "SE-S700", "NK-Other"}},
        // Repeats: the last one wins. Unknown arguments and case differences are skipped.
        OptionCase{{"-zoom", "2", "-Zoom", "5", "-zoom", "3", "bogus"},
                   {"800x600", "3", "-6)(-7)", "SE-S700", "Generic"}},
        // A value-taking option at the end without its value changes nothing.
        OptionCase{{"-font", "NK-3300", "-zoom"},
                   {"800x600", "1", "-6)(-7)", "NK-3300", "Generic"}}));

// Looks at the same options from the other side: not at what the start prints, but at what a
// running class is told by the host.
TEST(Launch, KeymapAndPacingSettingsReachTheHost) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // Under SI-SL55 the code for up moves from -1 to -59, so game action 1 moves with it and -1
    // falls to 0, while -5 keeps action 8. A -maxFPS value that is no number leaves -1, the same
    // as when the option is not given.
    const std::vector<Case> cases = {
        {{},
         {"probe: keypad -1 -2 -3 -4 -5", "probe: softkeys -6 -7", "probe: maxFPS -1",
          "probe: debug 0", "probe: keymap Generic", "probe: pcKeyboard 1",
          "probe: gameAction -59 0", "probe: gameAction -1 1", "probe: gameAction -5 8",
          "probe: gameAction 53 0"}},
        {{"-keymap", "SI-SL55", "-maxFPS", "30", "-debug"},
         {"probe: keypad -59 -60 -61 -62 -5", "probe: softkeys -1 -4", "probe: maxFPS 30",
          "probe: debug 1", "probe: keymap SI-SL55", "probe: gameAction -59 1",
          "probe: gameAction -1 0", "probe: gameAction -5 8", "probe: gameAction 53 0"}},
        {{"-keymap", "PC", "-maxFPS", "x"},
         {"probe: keypad -1 -2 -3 -4 -5", "probe: maxFPS -1", "probe: keymap PC",
          "probe: pcKeyboard 1"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-MIDletClass", "ConfigProbe"});
        const RunResult run = runHeadless(kProbeHost, args, dir);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        // The lines are looked up one by one, in whatever order they come. A value that a case
        // does not list is not checked for that case.
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(run.outHasLine(line)) << line << "\n" << run.out;
        }
        expectNoSanitizerReport(run);
    }
}

TEST(Launch, ManifestNamesTheClassWithSpacesAroundIt) {
    ScratchDir dir;
    // The class is the third field after the commas. Here it has two spaces before it and a space
    // and a tab behind it, and the name that is launched must be free of them.
    writeManifest(dir, "Manifest-Version: 1.0\r\nMIDlet-1: Velloq Game, /icon.png,  Velloq \t\r\n"
                       "MIDlet-Name: Velloq Game\r\n");
    const RunResult run = runHeadless(kProbeHost, {}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("Launching class: Velloq")) << run.out;
    EXPECT_TRUE(run.outHasLine("probe: Velloq started")) << run.out;
    expectNoSanitizerReport(run);
}

TEST(Launch, CommandLineClassOverridesTheManifest) {
    ScratchDir dir;
    // The manifest is well formed but names a class other than the one expected, so the test
    // cannot pass by reading it.
    writeManifest(dir, "MIDlet-1: Other, /i.png, NoSuchClass\r\n");
    const RunResult run = runHeadless(kProbeHost, {"-MIDletClass", "Velloq"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("Launching class: Velloq")) << run.out;
}

// No manifest is written and no class is given, yet the game starts, whereas the probe host in the
// same situation reports a missing manifest. The name therefore has to come with the game
// executable itself.
TEST(Launch, PackagedManifestStartsTheBuiltInGame) {
    ScratchDir dir;
    const RunResult run = runHeadless(kGame, {"-frames", "2"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("Launching class: Brennic")) << run.out;
}

// A manifest that names no class starts nothing and says why; the empty window stays until it
// is closed (here by SIGTERM, which closes the window).
TEST(Launch, UnusableManifestsStartNothing) {
    struct Case {
        const char* manifest; // null: no manifest at all
        const char* saysOnStdout;
        const char* saysOnStderr;
    };
    // The third case has a complete MIDlet-2 line, which must not stand in for the broken
    // MIDlet-1. The fourth would be valid but for its LF line end, and the last has nothing but
    // spaces where the class should be.
    const std::vector<Case> cases = {
        {nullptr, "META-INF/MANIFEST.MF", nullptr},
        {"Manifest-Version: 1.0\r\nMIDlet-Name: X\r\n", nullptr, "no \"MIDlet-1:\" attribute"},
        {"MIDlet-1: Velloq Game, Velloq\r\nMIDlet-2: a, b, c\r\n", nullptr, "needs three fields"},
        {"MIDlet-1: Velloq Game, /icon.png, Velloq\n", nullptr, "does not end with CR LF"},
        {"MIDlet-1: Velloq Game, /icon.png,  \r\n", nullptr, "class field"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        if (c.manifest) {
            writeManifest(dir, c.manifest);
        }
        RunOptions options;
        // Here the signal is the expected end, unlike in the tests that use 10 seconds as a safety
        // net. Each case lasts the full second, because the empty window has to be still open when
        // it is over.
        options.terminateAfter = std::chrono::milliseconds(1000);
        const RunResult run = runHeadless(kProbeHost, {}, dir, options);
        EXPECT_TRUE(run.terminated) << "the run ended by itself";
        ASSERT_TRUE(run.exited);
        // Closing the window is a normal end, so the status is 0 even though nothing was launched.
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out.find("Starting MIDlet"), std::string::npos) << run.out;
        // A null pointer means that the stream is not checked in this case. The missing file is
        // reported on the standard output, the faulty contents on the error output.
        if (c.saysOnStdout) {
            EXPECT_TRUE(run.outHasLine(c.saysOnStdout)) << run.out;
            EXPECT_TRUE(run.outHasLine("Error leyendo: META-INF/MANIFEST.MF")) << run.out;
        }
        if (c.saysOnStderr) {
            EXPECT_NE(run.err.find(c.saysOnStderr), std::string::npos) << run.err;
        }
        expectNoSanitizerReport(run);
    }
}

TEST(LaunchPC, StartsTheGameClassWithoutBannerOrOptions) {
    ScratchDir dir;
    // "Other" is passed to show that it has no effect: the class launched is still Brennic.
    const RunResult run = runHeadless(kGamePC, {"-frames", "2", "-MIDletClass", "Other"}, dir);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out.find("KorvexEmu v2.1"), std::string::npos) << run.out;
    EXPECT_TRUE(run.outHasLine("Launching class: Brennic")) << run.out;
    expectNoSanitizerReport(run);
}

// The host's automation options stop the start when unusable: a run that was meant to end
// after N frames, to replay a script or to repeat its random numbers must not go on without.
TEST(Launch, UnusableFramesInputOrSeedValuesStopTheStartWithStatus1) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Two forms of message are told apart: "after it" when the arguments end too early, and "not
    // ..." with the value quoted when there is one that cannot be used. In "-frames -input x" the
    // word -input is taken as the value of -frames and reported as such. 1.5 is refused as a seed,
    // not cut down to 1, and 99999999999 is too large for a 32-bit number.
    const std::vector<Case> cases = {
        {{"-frames"}, "KorvexEmu: -frames wants a number of frames of 1 or more after it"},
        {{"-frames", "0"}, "KorvexEmu: -frames wants a number of frames of 1 or more, not \"0\""},
        {{"-frames", "-1"}, "KorvexEmu: -frames wants a number of frames of 1 or more, not \"-1\""},
        {{"-frames", "abc"},
         "KorvexEmu: -frames wants a number of frames of 1 or more, not \"abc\""},
        {{"-frames", "99999999999"},
         "KorvexEmu: -frames wants a number of frames of 1 or more, not \"99999999999\""},
        {{"-frames", "-input", "x"},
         "KorvexEmu: -frames wants a number of frames of 1 or more, not \"-input\""},
        {{"-frames", "5", "-input"}, "KorvexEmu: -input wants the path of a script file after it"},
        {{"-seed"}, "KorvexEmu: -seed wants a whole number after it"},
        {{"-seed", "1.5"}, "KorvexEmu: -seed wants a whole number, not \"1.5\""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        RunOptions options;
        // If a bad value were ignored, the run could go on without end; after 10 seconds it is
        // stopped and the check on `terminated` fails.
        options.terminateAfter = std::chrono::milliseconds(10000);
        const RunResult run = runHeadless(kGame, c.args, dir, options);
        EXPECT_FALSE(run.terminated) << c.message;
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.exitStatus, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The refusal has to come before the class is launched, not after a few frames of the
        // game.
        EXPECT_EQ(run.out.find("Starting MIDlet"), std::string::npos) << run.out;
        expectNoSanitizerReport(run);
    }
}

// The settings are read from rms.dat during the start: a pipe in its place must not hold the
// start up; it is reported, and kept aside when the settings are saved.
TEST(Launch, AnRmsDatThatIsAPipeNeitherHoldsTheStartNorIsLost) {
    ScratchDir dir;
    const std::filesystem::path rms = dir.path() / "rms.dat";
    // A plain open for reading would wait here for a writer that does not come, which is why the
    // run below has a time limit.
    ASSERT_EQ(::mkfifo(rms.c_str(), 0600), 0);
    RunOptions options;
    options.terminateAfter = std::chrono::milliseconds(10000);
    const RunResult run = runHeadless(kGame, {"-frames", "2"}, dir, options);
    EXPECT_FALSE(run.terminated);
    ASSERT_TRUE(run.exited);
    // The unreadable settings are reported on both streams but are no reason to fail: the game
    // runs its 2 frames and ends with status 0.
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.outHasLine("error leyendo RMS")) << run.out;
    EXPECT_NE(run.err.find("rms.dat is not a regular file"), std::string::npos) << run.err;
    // Both checks are needed: the pipe itself must have been moved to rms.dat.bad, not deleted,
    // and the newly saved settings must lie in an ordinary file under the old name.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "rms.dat.bad"));
    EXPECT_TRUE(std::filesystem::is_regular_file(rms));
    expectNoSanitizerReport(run);
}
