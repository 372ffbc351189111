/*
 * Plays short sampled sounds through Manager and PlayerImplMP3 and judges them by the player's
 * state, the recorded output and the log. Playback goes on in the player's own threads after start
 * returns, so tests wait for a state, a thread count or a mixer input count before they read the
 * recording. Players are kept in a list so that TearDown can stop them and see their threads end
 * while the rig still exists. The log comparisons are exact, so the order of the player's messages
 * is part of what is tested.
 */
#include "media/support/AudioRig.h"
#include "midp/media.h"
#include "midp/media/private/PlayerImplMP3.h"
#include "platform/audio/private/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;
using javax::microedition::media::Manager;
using javax::microedition::media::Player;
using javax::microedition::media::PlayerImplMP3;
using javax::microedition::media::control::VolumeControl;
using kxtest::AudioRig;
using kxtest::waitUntil;

namespace {

std::shared_ptr<java::io::InputStream> streamOf(const std::vector<std::uint8_t>& bytes) {
    return std::make_shared<java::io::ByteArrayInputStream>(
        java::lang::Array<jbyte>(bytes.begin(), bytes.end()));
}

class SampledPlayer : public ::testing::Test {
protected:
    // The cast gives null when Manager picks another kind of player for the type. That null goes
    // into the list too, which is why TearDown tests each entry.
    std::shared_ptr<PlayerImplMP3> load(const std::string& file, const char* type = "audio/wav") {
        auto player = std::dynamic_pointer_cast<PlayerImplMP3>(
            Manager::createPlayer(streamOf(kxtest::readDataFile(file)), type));
        players.push_back(player);
        return player;
    }
    // Suited to states that last, such as PREFETCHED at the end of a sound; one that is passed
    // through quickly could be missed between two looks. Returns false on timeout, so callers have
    // to check the result.
    bool waitForState(const std::shared_ptr<PlayerImplMP3>& player, jint state,
                      std::chrono::milliseconds timeout = 4000ms) {
        return waitUntil([&] { return player->getState() == state; }, timeout);
    }
    // Lines written after the first occurrence of `from`.
    std::vector<std::string> logAfter(const std::string& from) {
        const auto lines = rig.log();
        auto it = std::find(lines.begin(), lines.end(), from);
        return it == lines.end() ? std::vector<std::string>{}
                                 : std::vector<std::string>(it, lines.end());
    }
    void TearDown() override {
        for (const auto& player : players) {
            if (player) {
                player->stop();
                // stop returns before the playing thread has ended, so the threads are waited for
                // here, before the rig is destroyed.
                EXPECT_TRUE(waitUntil([&] { return player->emuRunningThreads() == 0; }, 3000ms));
            }
        }
    }

    // Declared before the players, so it is destroyed after them.
    AudioRig rig;
    std::vector<std::shared_ptr<PlayerImplMP3>> players;
};

struct SoundCase {
    const char* file;
    const char* type;
    int minPeak;
    int maxPeak;
};

} // namespace

// Each asset holds one 0.25 s burst of a 440 Hz tone at half scale, then 0.15 s of silence.
TEST_F(SampledPlayer, EveryEncodingPlaysItsBurstOnceAtTheRightLengthAndLevel) {
    const SoundCase cases[] = {
        {"blip.wav", "audio/wav", 15500, 17000},     {"blip_u8.wav", "audio/wav", 15000, 17500},
        {"blip_ima.wav", "audio/wav", 15000, 17500}, {"blip_ms.wav", "audio/wav", 15000, 17500},
        {"blip.mp3", "audio/mpeg", 14500, 18000},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.file);
        // One rig serves all cases, so without clearing, the burst and messages of the case before
        // would be counted again.
        rig.clearRecording();
        rig.clearLog();
        auto player = load(c.file, c.type);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getState(), Player::UNREALIZED);
        const auto started = std::chrono::steady_clock::now();
        player->start();
        EXPECT_EQ(player->getState(), Player::STARTED);
        ASSERT_TRUE(waitForState(player, Player::PREFETCHED));
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The sound lasts 0.25 + 0.15 = 0.4 s. Ending well before that would mean the data was not
        // played in real time; the upper bound leaves room for a slow machine.
        EXPECT_GT(elapsed, 0.3);
        EXPECT_LT(elapsed, 2.0);
        // Gives the recording a moment to catch up with the state change before it is read.
        std::this_thread::sleep_for(30ms);
        const auto bursts = rig.bursts();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(bursts[0].seconds(rig.rateHz()), 0.25, 0.03);
        EXPECT_GE(bursts[0].peak, c.minPeak);
        EXPECT_LE(bursts[0].peak, c.maxPeak);
        auto lines = rig.log();
        // The Manager's class-open trace comes once per process, with its first use.
        std::erase(lines, "[EMU class Opened: javax.microedition.media.Manager]");
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "[EMU Player: Loading Mp3]", "[EMU Player::public void start()]",
                             "[EMU *** MP3 START]", "[EMU ready for next play]"}));
    }
}

TEST_F(SampledPlayer, LoopCountThreePlaysThreePassesThenRestsInPrefetched) {
    auto player = load("blip.wav");
    // A new sampled player starts with a count of 0, unlike the MIDI player, which starts with 1.
    EXPECT_EQ(player->emuGetLoopCount(), 0);
    player->setLoopCount(3);
    player->start();
    ASSERT_TRUE(waitForState(player, Player::PREFETCHED, 5000ms));
    std::this_thread::sleep_for(30ms);
    const auto bursts = rig.bursts();
    ASSERT_EQ(bursts.size(), 3u);
    for (const auto& burst : bursts) {
        EXPECT_NEAR(burst.seconds(rig.rateHz()), 0.25, 0.03);
    }
    const auto lines = rig.log();
    // The count is lowered between passes and logged: 3 passes give "loop: 2" and then "loop: 1",
    // and no line after the last pass. Both iterators are checked against end before their order
    // is compared.
    const auto loop2 = std::find(lines.begin(), lines.end(), "[EMU loop: 2 true]");
    const auto loop1 = std::find(lines.begin(), lines.end(), "[EMU loop: 1 true]");
    ASSERT_NE(loop2, lines.end());
    ASSERT_NE(loop1, lines.end());
    EXPECT_LT(loop2, loop1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("[EMU loop: ", 0) == 0; }),
              2);
    // Every further pass restarts through start(), which stops the pass before it.
    EXPECT_EQ(rig.countLines("[EMU Player::public void start()]"), 3);
    EXPECT_EQ(rig.countLines("[EMU Stop: ready for next play]"), 2);
    EXPECT_EQ(rig.countLines("[EMU *** MP3 START]"), 3);
    EXPECT_EQ(lines.back(), "[EMU ready for next play]");
    // Looping uses up the count that was set, so 1 is left from the 3; starting this player again
    // would not give three passes.
    EXPECT_EQ(player->emuGetLoopCount(), 1);
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
}

TEST_F(SampledPlayer, EndlessLoopRepeatsUntilStopped) {
    auto player = load("blip.wav");
    player->setLoopCount(-1);
    player->start();
    // Four bursts need more than three passes of 0.4 s, about 1.2 s, so the timeout is generous.
    ASSERT_TRUE(waitUntil([&] { return rig.bursts().size() >= 4; }, 5000ms));
    EXPECT_EQ(player->getState(), Player::STARTED);
    player->stop();
    // The state changes at once, although the playing thread may still be running; its end is
    // waited for below.
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
    // An endless count is not lowered by the passes and survives stop.
    EXPECT_EQ(player->emuGetLoopCount(), -1);
    // The stopped pass plays out at most its line's buffer, then nothing more is heard.
    ASSERT_TRUE(waitUntil([&] { return player->emuRunningThreads() == 0; }, 2000ms));
    ASSERT_TRUE(waitUntil([&] { return rig.system().mixer().inputCount() == 0; }, 1000ms));
    const std::size_t heard = rig.bursts().size();
    // Longer than one 0.4 s pass, so a loop still alive would add a burst in this time.
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(rig.bursts().size(), heard);
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
}

TEST_F(SampledPlayer, StartWhilePlayingRestartsWithOneThreadAndOneLine) {
    auto player = load("blip.wav");
    player->start();
    ASSERT_TRUE(waitUntil([&] { return !rig.bursts().empty(); }, 2000ms));
    // Moves some 50 ms into the 250 ms burst. The old pass then has about 200 ms of tone left,
    // which is what lets the 0.24 s bound below tell a restart from a pass that simply went on.
    std::this_thread::sleep_for(50ms);
    rig.clearLog();
    // The recording holds two samples per frame, and half its size is the frame index at which the
    // restart begins.
    const std::size_t restartFrame = rig.recorded().size() / 2;
    player->start();
    EXPECT_EQ(rig.log(),
              (std::vector<std::string>{"[EMU Player::public void start()]", "[EMU Player::stop()]",
                                        "[EMU Stop: ready for next play]", "[EMU *** MP3 START]"}));
    // The replaced pass drains its short buffer and ends; one thread and one line remain.
    EXPECT_TRUE(waitUntil(
        [&] { return player->emuRunningThreads() == 1 && rig.system().mixer().inputCount() == 1; },
        1000ms));
    ASSERT_TRUE(waitForState(player, Player::PREFETCHED));
    std::this_thread::sleep_for(30ms);
    const auto bursts = rig.bursts();
    ASSERT_GE(bursts.size(), 1u);
    // The restart plays the whole burst from the top (the old pass's buffered tail may join
    // it without a gap, so the burst is measured from the restart on).
    const double afterRestart =
        static_cast<double>(bursts.back().endFrame - restartFrame) / rig.rateHz();
    // The upper bound leaves room for a slow (sanitizer) build taking a while to stop the old
    // pass and start the new one; a pass that was not restarted would end before 0.24.
    EXPECT_GT(afterRestart, 0.24);
    EXPECT_LT(afterRestart, 0.60);
}

TEST_F(SampledPlayer, CloseThenStartPlaysAgain) {
    auto player = load("blip.mp3", "audio/mpeg");
    player->start();
    ASSERT_TRUE(waitForState(player, Player::PREFETCHED));
    player->close();
    EXPECT_EQ(player->getState(), Player::CLOSED);
    // No new stream is handed over, so the player must have kept its sound data through close.
    player->start();
    EXPECT_EQ(player->getState(), Player::STARTED);
    ASSERT_TRUE(waitForState(player, Player::PREFETCHED));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(rig.bursts().size(), 2u);
}

TEST_F(SampledPlayer, LevelIsALinearVolume) {
    // Uses a new player and an empty recording for each level, so that no earlier, louder run can
    // set the peak. setLevel has to return the level unchanged, 150 included.
    auto peakAt = [&](jint level) {
        rig.clearRecording();
        auto player = load("blip.wav");
        auto volume = std::dynamic_pointer_cast<VolumeControl>(player->getControl("VolumeControl"));
        EXPECT_EQ(volume->setLevel(level), level);
        player->start();
        EXPECT_TRUE(waitForState(player, Player::PREFETCHED));
        std::this_thread::sleep_for(30ms);
        return kxtest::peakOf(rig.recorded());
    };
    // Levels that keep the sum under the mixer's limiter knee, where the mixer adds nothing.
    const int base = peakAt(40);
    ASSERT_GT(base, 6000);
    ASSERT_LT(1.5 * base, kxemu::platform::audio::Mixer::kLimiterKnee * 32768);
    EXPECT_EQ(peakAt(0), 0);
    EXPECT_NEAR(static_cast<double>(peakAt(20)) / base, 0.5, 0.01);
    EXPECT_NEAR(static_cast<double>(peakAt(60)) / base, 1.5, 0.01);
    // These levels may reach the limiter, which bends the ratio, so just their order is compared.
    EXPECT_GT(peakAt(150), peakAt(100));
}

TEST_F(SampledPlayer, StopWhenIdleOnlyLogsAndSetsPrefetched) {
    auto player = load("blip.wav");
    rig.clearLog();
    player->stop();
    EXPECT_EQ(rig.log(), std::vector<std::string>{"[EMU Player::stop()]"});
    // A player that was never started still moves from UNREALIZED to PREFETCHED on stop, and the
    // "ready for next play" line stays out because no pass was running.
    EXPECT_EQ(player->getState(), Player::PREFETCHED);
}

TEST_F(SampledPlayer, DataThatIsNoSoundGivesAPlayerThatPlaysNothing) {
    struct BadCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* type;
    };
    std::vector<std::uint8_t> truncatedWav = kxtest::readDataFile("blip.wav");
    // Ends the file at byte 30, before the header is complete, so no sample data follows.
    truncatedWav.resize(30);
    std::vector<std::uint8_t> midiAsWav = kxtest::readDataFile("tune.mid");
    const BadCase cases[] = {
        {"empty", {}, "audio/wav"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "audio/mpeg"},
        {"truncated WAV header", truncatedWav, "audio/wav"},
        {"MIDI file", midiAsWav, "audio/mpeg"},
    };
    // The first player made in a process also logs the media classes being opened; make one
    // first so each case below sees only its own lines.
    players.push_back(std::dynamic_pointer_cast<PlayerImplMP3>(
        Manager::createPlayer(streamOf(cases[0].bytes), cases[0].type)));
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        rig.clearLog();
        auto player = std::dynamic_pointer_cast<PlayerImplMP3>(
            Manager::createPlayer(streamOf(c.bytes), c.type));
        // Bad data does not make createPlayer fail: the caller gets a player, and the error
        // appears in the log alone.
        ASSERT_NE(player, nullptr);
        players.push_back(player);
        auto lines = rig.log();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "[EMU Player: Loading Mp3]");
        // rfind with position 0 tests for a prefix, which leaves the rest of the exception text
        // free to differ between the cases.
        EXPECT_EQ(lines[1].rfind("[EMU MP3 load exception: ", 0), 0u) << lines[1];
        rig.clearLog();
        player->start();
        // start reports STARTED even though it failed, so the state does not tell whether anything
        // is heard; the missing thread and mixer input below do.
        EXPECT_EQ(player->getState(), Player::STARTED);
        lines = rig.log();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].rfind("[EMU MP3 Start Exception: ", 0), 0u) << lines[1];
        EXPECT_EQ(player->emuRunningThreads(), 0);
        EXPECT_EQ(rig.system().mixer().inputCount(), 0);
    }
}
