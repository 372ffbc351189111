/*
 * Plays a half-second tune through Manager and PlayerImpl and checks state, timing, recorded sound
 * and how many sequencers and mixer inputs are open. A player holds a sequencer while it plays and
 * has to give it up at the end of the tune, on stop and on close. SetUp opens and closes one
 * sequencer before anything is timed, and TearDown stops every loaded player and then expects none
 * to be open. Passes are counted as bursts in the recording, since the notes of one pass lie
 * closer together than two passes do.
 */
#include "media/support/AudioRig.h"
#include "midp/media.h"
#include "midp/media/private/PlayerImpl.h"
#include "platform/audio/private/MidiSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;
using javax::microedition::media::Manager;
using javax::microedition::media::Player;
using javax::microedition::media::PlayerImpl;
using kxtest::AudioRig;
using kxtest::waitUntil;

namespace {

// tune.mid: three short notes in the first 0.34 s of a 0.5 s track, so each pass is one burst.
constexpr double kPassSeconds = 0.5;

class MidiPlayer : public ::testing::Test {
protected:
    // Loads the sound font before anything is timed: the first synthesizer takes a while.
    void SetUp() override {
        std::string error;
        auto sequencer = rig.system().midi().openSequencer(error);
        // A fatal failure in SetUp keeps the test body from running, so a sound font that does not
        // load is reported here and not as a string of timing errors.
        ASSERT_NE(sequencer, nullptr) << error;
        sequencer->close();
    }
    std::shared_ptr<PlayerImpl> load(const std::vector<std::uint8_t>& bytes) {
        auto player = std::dynamic_pointer_cast<PlayerImpl>(
            Manager::createPlayer(std::make_shared<java::io::ByteArrayInputStream>(
                                      java::lang::Array<jbyte>(bytes.begin(), bytes.end())),
                                  "audio/mid"));
        players.push_back(player);
        return player;
    }
    std::shared_ptr<PlayerImpl> loadTune() { return load(kxtest::readDataFile("tune.mid")); }
    // Seconds from now until the player leaves STARTED, or a negative value on timeout.
    double secondsUntilPrefetched(const std::shared_ptr<PlayerImpl>& player,
                                  std::chrono::steady_clock::time_point since) {
        // Waits for PREFETCHED in particular; a player that ends up CLOSED counts as a timeout.
        // The -1 then fails the callers' lower bounds.
        if (!waitUntil([&] { return player->getState() == Player::PREFETCHED; }, 6000ms)) {
            return -1.0;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    }
    // Note bursts of the tune: its notes are 25 ms apart, its passes 150 ms.
    std::size_t passesHeard() const {
        // The last argument, 100, lies between the two gaps: notes 25 ms apart join into one
        // burst, and passes 150 ms apart stay separate.
        return kxtest::findBursts(rig.recorded(), rig.rateHz(), 5000, 100).size();
    }
    void TearDown() override {
        for (const auto& player : players) {
            player->stop();
        }
        // Checked without waiting, so stop has to have closed the sequencer by the time it
        // returns.
        EXPECT_EQ(rig.system().midi().openSequencerCount(), 0);
    }

    AudioRig rig;
    std::vector<std::shared_ptr<PlayerImpl>> players;
};

} // namespace

TEST_F(MidiPlayer, NewPlayerDefaults) {
    auto player = loadTune();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getState(), Player::UNREALIZED);
    EXPECT_EQ(player->emuGetLoopCount(), 1);
    auto volume = std::dynamic_pointer_cast<javax::microedition::media::control::VolumeControl>(
        player->getControl("VolumeControl"));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->getLevel(), 100);
}

TEST_F(MidiPlayer, PlaysOnceAndReturnsToPrefetchedAtTheEnd) {
    auto player = loadTune();
    const auto started = std::chrono::steady_clock::now();
    player->start();
    EXPECT_EQ(player->getState(), Player::STARTED);
    const double seconds = secondsUntilPrefetched(player, started);
    // Allows 0.4 to 1.5 s for the 0.5 s track: ending early would mean the tune was cut, while a
    // late end may be just a slow machine.
    EXPECT_GT(seconds, kPassSeconds - 0.1);
    EXPECT_LT(seconds, kPassSeconds + 1.0);
    EXPECT_FALSE(player->emuHasSequencer());
    EXPECT_EQ(passesHeard(), 1u);
    EXPECT_GT(kxtest::peakOf(rig.recorded()), 2000);
    // Printed straight to standard output, debug log or not.
    EXPECT_EQ(rig.countLines("Player::public void setLoopCount(int loops)"), 1);
}

TEST_F(MidiPlayer, LoopCountIsTheNumberOfPasses) {
    struct Case {
        jint count;
        std::size_t passes;
    };
    // A count of 0 still gives one pass, the same as the default of 1. For 3 passes the time has
    // to lie between 1.4 and 2.5 s.
    for (const Case c : {Case{3, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.count);
        rig.clearRecording();
        auto player = loadTune();
        player->setLoopCount(c.count);
        const auto started = std::chrono::steady_clock::now();
        player->start();
        const double seconds = secondsUntilPrefetched(player, started);
        EXPECT_GT(seconds, kPassSeconds * static_cast<double>(c.passes) - 0.1);
        EXPECT_LT(seconds, kPassSeconds * static_cast<double>(c.passes) + 1.0);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(passesHeard(), c.passes);
    }
}

TEST_F(MidiPlayer, LoopCountSetWhilePlayingCountsThePassUnderWay) {
    auto player = loadTune();
    player->start();
    std::this_thread::sleep_for(100ms);
    // At 100 ms the first 0.5 s pass is still under way. The new count includes it, so one more
    // pass follows and two are heard, not three.
    player->setLoopCount(2);
    ASSERT_GT(secondsUntilPrefetched(player, std::chrono::steady_clock::now()), 0.0);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(passesHeard(), 2u);
}

TEST_F(MidiPlayer, EndlessLoopPlaysUntilStop) {
    auto player = loadTune();
    player->setLoopCount(-1);
    player->start();
    // At 0.5 s a pass, three passes are complete by 1.5 s and a fourth has begun, so at least
    // three bursts are certain to be recorded.
    std::this_thread::sleep_for(1800ms);
    EXPECT_EQ(player->getState(), Player::STARTED);
    EXPECT_GE(passesHeard(), 3u);
    rig.clearLog();
    player->stop();
    EXPECT_EQ(rig.log(), std::vector<std::string>{"[EMU Player::stop()]"});
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    EXPECT_FALSE(player->emuHasSequencer());
    // The input is gone as soon as stop returns, whereas the sampled player's line first plays out
    // its buffer.
    EXPECT_EQ(rig.system().mixer().inputCount(), 0);
    std::this_thread::sleep_for(30ms);
    // Cleared after a short pause so that sound from before the stop is not counted. The 300 ms
    // that follow exceed the 150 ms gap between passes, so a loop still running would be heard.
    rig.clearRecording();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(kxtest::peakOf(rig.recorded()), 0);
}

TEST_F(MidiPlayer, StartWhilePlayingRestartsWithOneSequencer) {
    auto player = loadTune();
    player->start();
    std::this_thread::sleep_for(150ms);
    player->start();
    // Looked at right after start returns: the old sequencer and its mixer input must be gone by
    // then, not at some later time.
    EXPECT_EQ(rig.system().midi().openSequencerCount(), 1);
    EXPECT_EQ(rig.system().mixer().inputCount(), 1);
    EXPECT_EQ(player->getState(), Player::STARTED);
    ASSERT_GT(secondsUntilPrefetched(player, std::chrono::steady_clock::now()), 0.0);
    EXPECT_EQ(rig.system().midi().openSequencerCount(), 0);
}

TEST_F(MidiPlayer, CloseThenStartPlaysAgain) {
    auto player = loadTune();
    player->start();
    player->close();
    EXPECT_EQ(player->getState(), Player::CLOSED);
    EXPECT_FALSE(player->emuHasSequencer());
    // Drops whatever was heard before the close, so the one burst expected below belongs to the
    // second start.
    rig.clearRecording();
    player->start();
    EXPECT_EQ(player->getState(), Player::STARTED);
    ASSERT_GT(secondsUntilPrefetched(player, std::chrono::steady_clock::now()), 0.0);
    EXPECT_EQ(passesHeard(), 1u);
}

TEST_F(MidiPlayer, InvalidDataPrintsTheErrorAndPlaysNothing) {
    std::vector<std::uint8_t> truncated = kxtest::readDataFile("tune.mid");
    // Leaves the header intact but ends the track before its declared length, so the fault shows
    // up while the track is read.
    truncated.resize(truncated.size() - 5);
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, {'M', 'T', 'h', 'd'}, kxtest::readDataFile("blip.wav"), truncated};
    for (const auto& bytes : cases) {
        rig.clearLog();
        auto player = load(bytes);
        player->start();
        // As with the sampled player, a failed start still reports STARTED; the missing sequencer
        // and the single error line show that nothing plays.
        EXPECT_EQ(player->getState(), Player::STARTED);
        EXPECT_FALSE(player->emuHasSequencer());
        const auto errors = rig.errorLog();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("javax.sound.midi.InvalidMidiDataException: ", 0), 0u);
        EXPECT_EQ(rig.countLines("Player::public void setLoopCount(int loops)"), 0);
    }
    EXPECT_EQ(rig.system().mixer().inputCount(), 0);
}

TEST_F(MidiPlayer, MissingSoundFontMeansNoSequencer) {
    kxemu::platform::audio::AudioOptions options;
    options.driver = "silent";
    options.soundFontPath = "/nonexistent/font.sf2";
    options.warmUpMidi = false;
    auto system = kxemu::platform::audio::AudioSystem::create(options);
    // Must come before the player is loaded and started, so that it meets this system and not the
    // rig's, whose sound font SetUp has already loaded.
    kxemu::platform::audio::AudioSystem::setShared(system);
    auto player = loadTune();
    player->start();
    EXPECT_EQ(player->getState(), Player::STARTED);
    EXPECT_EQ(rig.countLines("SimpleMidiPlayer.main(): can't get a Sequencer"), 1);
    EXPECT_EQ(system->midi().openSequencerCount(), 0);
    // Puts the rig's system back for whatever uses the shared one next. The checks above are
    // EXPECTs, which do not end the test, so a failed one still gets here.
    kxemu::platform::audio::AudioSystem::setShared(rig.systemPtr());
}
