// The sounds of Coral Leap: the looping MIDI tune and the WAV and MP3 effects, made with
// Manager.createPlayer from the packaged resources.
//
// The game thread only says what should be heard; the players are made, started and stopped
// on the emulator thread (SerialTasks), so opening a sound device or warming up the
// synthesizer never stalls a frame.
#pragma once

#include "game/SerialTasks.h"
#include "java/lang.h"
#include "midp/media.h"

#include <array>
#include <atomic>
#include <memory>

class SoundBoard : public std::enable_shared_from_this<SoundBoard> {
public:
    enum class Cue { Bounce, Crumble, Pearl, GameOver, MusicOn, MusicOff };

    explicit SoundBoard(std::shared_ptr<SerialTasks> tasks);

    // Off: nothing is played any more and the tune stops.
    void setEnabled(bool enabled);
    void play(Cue cue);

private:
    enum Effect { BOUNCE, CRUMBLE, PEARL, GAME_OVER, EFFECT_COUNT };

    std::shared_ptr<SerialTasks> m_tasks;
    std::atomic<bool> m_enabled{true};
    // Made on the emulator thread at the first cue and used only there.
    bool m_loaded = false;
    std::shared_ptr<javax::microedition::media::Player> m_tune;
    std::array<std::shared_ptr<javax::microedition::media::Player>, EFFECT_COUNT> m_effects{};

    void queue(Cue cue);
    void load();
    void perform(Cue cue);
    static std::shared_ptr<javax::microedition::media::Player> makePlayer(const char* resource,
                                                                          const char* type);
    static void restart(const std::shared_ptr<javax::microedition::media::Player>& player);
};
