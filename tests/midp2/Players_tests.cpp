// The players of the complete toolkit: listener events in order on their own thread, media
// time and duration of sampled and MIDI players, and Manager.playTone through the synthesizer.
#include "media/support/AudioRig.h"
#include "midp/media.h"
#include "midp/media/private/PlayerEventQueue.h"
#include "platform/audio/private/MidiSequencer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace std::chrono_literals;
using javax::microedition::media::Manager;
using javax::microedition::media::Player;
using javax::microedition::media::PlayerEventQueue;
using javax::microedition::media::PlayerListener;
using javax::microedition::media::control::VolumeControl;
using kxtest::AudioRig;
using kxtest::waitUntil;

namespace {

class RecordingListener : public PlayerListener {
public:
    void playerUpdate(std::shared_ptr<Player> /*player*/, const java::lang::String& event,
                      std::shared_ptr<void> /*eventData*/) override {
        std::lock_guard lock(m_mutex);
        m_events.push_back(event.toStdString());
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    bool anyOnThread(std::thread::id thread) const {
        std::lock_guard lock(m_mutex);
        return std::find(m_threads.begin(), m_threads.end(), thread) != m_threads.end();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<std::thread::id> m_threads;
};

struct Sound {
    const char* file;
    const char* type;
};

// blip.wav: 0.25 s of tone then 0.15 s of silence (8819 frames at 22050 Hz).
// tune.mid: three short notes in the first 0.34 s of a 0.5 s track at 120 bpm.
constexpr Sound kWav{"blip.wav", "audio/wav"};
constexpr Sound kMidi{"tune.mid", "audio/mid"};

class Players : public ::testing::Test {
protected:
    // Loads the sound font before anything is timed: the first synthesizer takes a while.
    void SetUp() override {
        std::string error;
        auto sequencer = rig.system().midi().openSequencer(error);
        ASSERT_NE(sequencer, nullptr) << error;
        sequencer->close();
    }
    void TearDown() override {
        for (const auto& player : players) {
            player->close();
        }
    }
    std::shared_ptr<Player> load(const Sound& sound) {
        const std::vector<std::uint8_t> bytes = kxtest::readDataFile(sound.file);
        auto player =
            Manager::createPlayer(std::make_shared<java::io::ByteArrayInputStream>(
                                      java::lang::Array<jbyte>(bytes.begin(), bytes.end())),
                                  sound.type);
        players.push_back(player);
        return player;
    }
    static bool finishes(const std::shared_ptr<Player>& player) {
        return waitUntil([&] { return player->getState() == Player::PREFETCHED; }, 6000ms);
    }

    AudioRig rig;
    std::vector<std::shared_ptr<Player>> players;
};

} // namespace

TEST_F(Players, LoopingTwiceReportsEachPassInOrderOnTheEventThread) {
    for (const Sound& sound : {kWav, kMidi}) {
        SCOPED_TRACE(sound.file);
        auto player = load(sound);
        auto listener = std::make_shared<RecordingListener>();
        player->addPlayerListener(listener);
        player->addPlayerListener(listener); // a listener is told once however often added
        player->setLoopCount(2);
        player->start();
        ASSERT_TRUE(finishes(player));
        player->close();
        player->close(); // closing again tells nobody
        PlayerEventQueue::emuFlush();
        EXPECT_EQ(listener->events(), (std::vector<std::string>{"started", "endOfMedia", "started",
                                                                "endOfMedia", "closed"}));
        EXPECT_FALSE(listener->anyOnThread(std::this_thread::get_id()));
    }
}

TEST_F(Players, StopVolumeAndRemovedListeners) {
    for (const Sound& sound : {kWav, kMidi}) {
        SCOPED_TRACE(sound.file);
        auto player = load(sound);
        auto listener = std::make_shared<RecordingListener>();
        auto removed = std::make_shared<RecordingListener>();
        player->addPlayerListener(listener);
        player->addPlayerListener(removed);
        player->removePlayerListener(removed);
        player->start();
        player->start(); // already playing: no second STARTED
        auto volume = std::dynamic_pointer_cast<VolumeControl>(player->getControl("VolumeControl"));
        ASSERT_NE(volume, nullptr);
        volume->setLevel(40);
        volume->setLevel(40); // unchanged: no event
        volume->setMute(true);
        player->stop();
        player->stop(); // not playing: no second STOPPED
        player->close();
        PlayerEventQueue::emuFlush();
        EXPECT_EQ(listener->events(),
                  (std::vector<std::string>{"started", "volumeChanged", "volumeChanged", "stopped",
                                            "closed"}));
        EXPECT_TRUE(removed->events().empty());
    }
}

TEST_F(Players, DurationOfKnownFiles) {
    EXPECT_EQ(load(kWav)->getDuration(), 8819LL * 1000000 / 22050);
    EXPECT_EQ(load(kMidi)->getDuration(), 500000);
    // MP3 frames pad the sound a little.
    EXPECT_NEAR(static_cast<double>(load({"blip.mp3", "audio/mpeg"})->getDuration()), 400000.0,
                60000.0);
}

// 100 ticks per quarter note: 100 ticks at 0.5 s a quarter, then 200 at 0.25 s, so 1 s.
TEST_F(Players, MidiDurationFollowsTempoChanges) {
    const std::vector<std::uint8_t> file = {
        'M',  'T',  'h',  'd',  0,    0,    0,    6,  0, 0, 0, 1, 0, 100, // header
        'M',  'T',  'r',  'k',  0,    0,    0,    23,                     // one track
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,                         // 500000 us
        0x64, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,                         // 250000 us
        0x81, 0x48, 0x90, 0x3C, 0x00,                                     // at tick 300
        0x00, 0xFF, 0x2F, 0x00};
    auto player = Manager::createPlayer(std::make_shared<java::io::ByteArrayInputStream>(
                                            java::lang::Array<jbyte>(file.begin(), file.end())),
                                        "audio/mid");
    players.push_back(player);
    EXPECT_EQ(player->getDuration(), 1000000);
    // Inside the tune, so not clamped.
    EXPECT_EQ(player->setMediaTime(750000), 750000);
}

TEST_F(Players, MediaTimeRunsWhilePlayingAndHoldsWhenStopped) {
    for (const Sound& sound : {kWav, kMidi}) {
        SCOPED_TRACE(sound.file);
        auto player = load(sound);
        EXPECT_EQ(player->getMediaTime(), 0);
        player->start();
        std::this_thread::sleep_for(120ms);
        player->stop();
        const jlong held = player->getMediaTime();
        EXPECT_GE(held, 100000);
        EXPECT_LT(held, player->getDuration());
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(player->getMediaTime(), held);
    }
}

TEST_F(Players, SetMediaTimeIsClampedToThePass) {
    for (const Sound& sound : {kWav, kMidi}) {
        SCOPED_TRACE(sound.file);
        auto player = load(sound);
        const jlong duration = player->getDuration();
        EXPECT_EQ(player->setMediaTime(-5), 0);
        EXPECT_EQ(player->setMediaTime(duration + 1000000), duration);
        EXPECT_EQ(player->setMediaTime(123456), 123456);
        EXPECT_EQ(player->getMediaTime(), 123456);
    }
}

// blip.wav sounds its tone for 0.25 s: started 0.2 s in, only the last 0.05 s is heard.
TEST_F(Players, SetMediaTimeMovesTheSampledSound) {
    auto player = load(kWav);
    player->setMediaTime(200000);
    player->start();
    ASSERT_TRUE(finishes(player));
    std::this_thread::sleep_for(100ms);
    const auto bursts = rig.bursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].seconds(rig.rateHz()), 0.05, 0.03);
}

// tune.mid's notes are over by 0.34 s: started at 0.4 s it is silent and ends in 0.1 s.
TEST_F(Players, SetMediaTimeMovesTheMidiSound) {
    auto player = load(kMidi);
    player->start();
    player->setMediaTime(400000);
    const auto moved = std::chrono::steady_clock::now();
    ASSERT_TRUE(finishes(player));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - moved).count(), 0.3);
}

TEST_F(Players, PlayToneSoundsForItsDuration) {
    Manager::playTone(69, 200, 100);
    std::this_thread::sleep_for(700ms);
    const auto bursts = kxtest::findBursts(rig.recorded(), rig.rateHz(), 2000, 100);
    ASSERT_EQ(bursts.size(), 1u);
    // The voice's release adds a short tail to the held note.
    EXPECT_GT(bursts[0].seconds(rig.rateHz()), 0.18);
    EXPECT_LT(bursts[0].seconds(rig.rateHz()), 0.35);
    EXPECT_EQ(rig.system().midi().openSequencerCount(), 0);
}

TEST_F(Players, PlayToneRefusesImpossibleTones) {
    EXPECT_THROW(Manager::playTone(128, 100, 50), java::lang::IllegalArgumentException);
    EXPECT_THROW(Manager::playTone(-1, 100, 50), java::lang::IllegalArgumentException);
    EXPECT_THROW(Manager::playTone(60, 0, 50), java::lang::IllegalArgumentException);
}
