#include "media/support/AudioRig.h"
#include "midp/media.h"
#include "midp/media/control/private/VolumeControlImpl.h"
#include "midp/media/private/PlayerImpl.h"
#include "midp/media/private/PlayerImplMP3.h"

#include <gtest/gtest.h>

using javax::microedition::media::Control;
using javax::microedition::media::Manager;
using javax::microedition::media::MediaException;
using javax::microedition::media::Player;
using javax::microedition::media::PlayerImpl;
using javax::microedition::media::PlayerImplMP3;
using javax::microedition::media::control::VolumeControl;
using javax::microedition::media::control::VolumeControlImpl;

namespace {

std::shared_ptr<java::io::InputStream> streamOf(const std::string& file) {
    const auto bytes = kxtest::readDataFile(file);
    return std::make_shared<java::io::ByteArrayInputStream>(
        java::lang::Array<jbyte>(bytes.begin(), bytes.end()));
}

class ManagerTest : public ::testing::Test {
protected:
    kxtest::AudioRig rig{"silent"};
};

} // namespace

TEST_F(ManagerTest, ContentTypesAreComparedExactly) {
    struct Case {
        const char* type;
        const char* file;
        bool midi;
        bool sampled;
    };
    const Case cases[] = {
        {"audio/mid", "tune.mid", true, false},    {"audio/wav", "blip.wav", false, true},
        {"audio/mpeg", "blip.mp3", false, true},   {"Audio/mid", "tune.mid", false, false},
        {"audio/MID", "tune.mid", false, false},   {"audio/midi", "tune.mid", false, false},
        {"audio/x-wav", "blip.wav", false, false}, {"audio/mp3", "blip.mp3", false, false},
        {"audio/wav ", "blip.wav", false, false},  {"", "blip.wav", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto player = Manager::createPlayer(streamOf(c.file), c.type);
        EXPECT_EQ(std::dynamic_pointer_cast<PlayerImpl>(player) != nullptr, c.midi);
        EXPECT_EQ(std::dynamic_pointer_cast<PlayerImplMP3>(player) != nullptr, c.sampled);
        EXPECT_EQ(player == nullptr, !c.midi && !c.sampled);
    }
}

TEST_F(ManagerTest, LocatorsTonesAndQueriesAreNotSupported) {
    EXPECT_EQ(Manager::MIDI_DEVICE_LOCATOR, java::lang::String("device://midi"));
    EXPECT_EQ(Manager::TONE_DEVICE_LOCATOR, java::lang::String("device://tone"));
    EXPECT_EQ(Manager::createPlayer(Manager::MIDI_DEVICE_LOCATOR), nullptr);
    EXPECT_EQ(Manager::createPlayer("file:///tune.mid"), nullptr);
    EXPECT_TRUE(Manager::getSupportedContentTypes("http").isNull());
    EXPECT_TRUE(Manager::getSupportedContentTypes(nullptr).isNull());
    EXPECT_TRUE(Manager::getSupportedProtocols("audio/mid").isNull());
    rig.clearLog();
    Manager::playTone(60, 200, 100);
    EXPECT_TRUE(rig.log().empty());
    EXPECT_EQ(rig.system().mixer().inputCount(), 0);
}

TEST_F(ManagerTest, BothPlayerKindsShareTheStandardStubsAndStateChanges) {
    for (const auto& [file, type] :
         {std::pair{"tune.mid", "audio/mid"}, std::pair{"blip.wav", "audio/wav"}}) {
        SCOPED_TRACE(type);
        auto player = Manager::createPlayer(streamOf(file), type);
        ASSERT_NE(player, nullptr);
        struct Step {
            void (Player::*operation)();
            const char* trace;
            jint state;
        };
        const Step steps[] = {
            {&Player::realize, "[EMU Player::public void realize()]", Player::REALIZED},
            {&Player::prefetch, "[EMU Player::public void prefetch()]", Player::PREFETCHED},
            {&Player::deallocate, "[EMU Player::public void deallocate()]", Player::REALIZED},
            {&Player::close, "[EMU Player::close()]", Player::CLOSED},
        };
        for (const Step& step : steps) {
            rig.clearLog();
            (player.get()->*step.operation)();
            ASSERT_FALSE(rig.log().empty());
            EXPECT_EQ(rig.log().front(), step.trace);
            EXPECT_EQ(player->getState(), step.state);
            EXPECT_EQ(player->getDuration(), 0);
            EXPECT_EQ(player->getMediaTime(), 0);
        }
        EXPECT_EQ(player->setMediaTime(12345), 0);
        EXPECT_EQ(player->getMediaTime(), 0);
        EXPECT_EQ(player->getContentType(), java::lang::String(""));
        EXPECT_TRUE(player->getControls().isNull());
        player->addPlayerListener(nullptr);
        player->removePlayerListener(nullptr);
    }
}

TEST_F(ManagerTest, OnlyTheExactNameFindsTheVolumeControl) {
    auto player = Manager::createPlayer(streamOf("blip.wav"), "audio/wav");
    std::shared_ptr<Control> control = player->getControl("VolumeControl");
    ASSERT_NE(std::dynamic_pointer_cast<VolumeControl>(control), nullptr);
    EXPECT_EQ(player->getControl("VolumeControl"), control);
    EXPECT_EQ(player->getControl("javax.microedition.media.control.VolumeControl"), nullptr);
    EXPECT_EQ(player->getControl("volumecontrol"), nullptr);
    EXPECT_EQ(player->getControl("ToneControl"), nullptr);
}

TEST(VolumeControlImpl, StoresLevelAndMuteUnchanged) {
    VolumeControlImpl volume;
    EXPECT_EQ(volume.getLevel(), 100);
    EXPECT_FALSE(volume.isMuted());
    for (jint level : {0, 50, 150, -7, 1000}) {
        EXPECT_EQ(volume.setLevel(level), level);
        EXPECT_EQ(volume.getLevel(), level);
    }
    volume.setMute(true);
    EXPECT_TRUE(volume.isMuted());
    volume.setMute(false);
    EXPECT_FALSE(volume.isMuted());
}

TEST(MediaException, CarriesItsReason) {
    try {
        throw MediaException("device busy");
    } catch (const java::lang::Exception& e) {
        EXPECT_EQ(e.getMessage(), java::lang::String("device busy"));
        EXPECT_STREQ(e.getClassName(), "javax.microedition.media.MediaException");
    }
    EXPECT_TRUE(MediaException().getMessage().isNull());
}
