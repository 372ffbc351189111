/*
 * Turns the game's cues into queued tasks that drive the media players. play drops a cue while
 * sound is off; queue wraps the others in a task, which makes the players on first need and hands
 * the cue to perform. m_enabled is checked when a cue is posted, while m_loaded and the players
 * are touched only inside tasks, which run one at a time, so they need no lock.
 */
#include "game/SoundBoard.h"

#include "host/Emulator.h"
#include "java/io.h"

using java::lang::String;
using javax::microedition::media::Manager;
using javax::microedition::media::MediaException;
using javax::microedition::media::Player;

SoundBoard::SoundBoard(std::shared_ptr<SerialTasks> tasks) : m_tasks(std::move(tasks)) {}

void SoundBoard::setEnabled(bool enabled) {
    // MusicOff goes straight to queue, past the check in play, and runs after a MusicOn posted
    // earlier, so the tune still ends stopped.
    if (!enabled) {
        queue(Cue::MusicOff);
    }
    m_enabled = enabled;
}

void SoundBoard::play(Cue cue) {
    if (m_enabled) {
        queue(cue);
    }
}

void SoundBoard::queue(Cue cue) {
    // The task holds the board weakly: a board destroyed before the task runs is not kept alive,
    // and the cue is dropped.
    std::weak_ptr<SoundBoard> board = weak_from_this();
    m_tasks->post([board, cue] {
        auto self = board.lock();
        if (!self || (cue == Cue::MusicOff && !self->m_loaded)) {
            return; // nothing plays yet, so nothing to stop
        }
        if (!self->m_loaded) {
            self->load();
        }
        self->perform(cue);
    });
}

void SoundBoard::load() {
    // Set before the players are made, so a sound that fails is not tried again at each cue; its
    // player stays null and is skipped.
    m_loaded = true;
    m_tune = makePlayer("/snd/tune.mid", "audio/mid");
    if (m_tune) {
        m_tune->setLoopCount(-1);
    }
    m_effects[BOUNCE] = makePlayer("/snd/bounce.wav", "audio/wav");
    m_effects[GAME_OVER] = makePlayer("/snd/gameover.wav", "audio/wav");
    m_effects[CRUMBLE] = makePlayer("/snd/crumble.mp3", "audio/mpeg");
    m_effects[PEARL] = makePlayer("/snd/pearl.mp3", "audio/mpeg");
}

void SoundBoard::perform(Cue cue) {
    try {
        switch (cue) {
        case Cue::Bounce:
            restart(m_effects[BOUNCE]);
            break;
        case Cue::Crumble:
            restart(m_effects[CRUMBLE]);
            break;
        case Cue::Pearl:
            restart(m_effects[PEARL]);
            break;
        case Cue::GameOver:
            restart(m_effects[GAME_OVER]);
            break;
        case Cue::MusicOn:
            if (m_tune && m_tune->getState() != Player::STARTED) {
                m_tune->start();
            }
            break;
        case Cue::MusicOff:
            if (m_tune) {
                m_tune->stop();
            }
            break;
        }
    } catch (const MediaException& error) {
        kxemu::Emulator::println("Coral Leap sound: " + error.getMessage());
    }
}

std::shared_ptr<Player> SoundBoard::makePlayer(const char* resource, const char* type) {
    try {
        auto stream = std::make_shared<java::io::ByteArrayInputStream>(
            kxemu::Emulator::loadResource(resource));
        std::shared_ptr<Player> player = Manager::createPlayer(stream, type);
        if (player) {
            // Do the slow preparation here, so start has less left to do when a cue is due.
            player->realize();
            player->prefetch();
        }
        return player;
    } catch (const java::lang::Exception& error) {
        kxemu::Emulator::printErrorLine("Coral Leap: no sound " + String(resource) + ": " +
                                        error.getMessage());
        return nullptr;
    }
}

void SoundBoard::restart(const std::shared_ptr<Player>& player) {
    if (player) {
        player->start();
    }
}
