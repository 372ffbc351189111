/*
 * Runs the game as a state machine: step() hands each frame's input to the handler of the current
 * screen, and show() changes the screen and restarts its frame count. A round lives in m_reef from
 * startRound() until the next one replaces it, so it outlasts the pause and the end screen.
 * Settings and scores change here at once, while their saving is posted to m_tasks with a copy of
 * the values.
 */
#include "game/CoralGame.h"

#include <cmath>

namespace {

// The pointer steers when it is this far to the side of the fish.
constexpr jint kPointerDeadZone = 10;

bool anyPressed(const InputFrame& input, jint buttons) {
    return (input.pressed & buttons) != 0;
}

} // namespace

// m_store is declared before m_settings and m_scores, so it is set by the time they load through
// it. The parameter `store` has been moved from by then, so the member order matters.
CoralGame::CoralGame(jint width, jint height, std::shared_ptr<GameStore> store,
                     std::shared_ptr<SoundBoard> sound, std::shared_ptr<SerialTasks> tasks,
                     std::function<void()> exitGame)
    : m_layout(width, height), m_store(std::move(store)), m_sound(std::move(sound)),
      m_tasks(std::move(tasks)), m_exitGame(std::move(exitGame)),
      m_settings(m_store->loadSettings()), m_scores(m_store->loadScores()) {
    m_sound->setEnabled(m_settings.sound);
    m_sound->play(SoundBoard::Cue::MusicOn);
}

void CoralGame::resize(jint width, jint height) {
    // The loop calls this every frame; without the early return a round in play would pause each
    // time.
    if (width == m_layout.width() && height == m_layout.height()) {
        return;
    }
    m_layout = ScreenLayout(width, height);
    if (m_reef) {
        m_reef->resize(width, height);
    }
    if (m_screen == Screen::Play) {
        pause(false);
    }
}

void CoralGame::step(const InputFrame& input) {
    ++m_ticks;
    // Counted before the handler runs, so a screen's first step sees 1, not 0.
    ++m_framesOnScreen;
    switch (m_screen) {
    case Screen::Title:
        stepTitle(input);
        break;
    case Screen::Play:
        stepPlay(input);
        break;
    case Screen::Paused:
        stepPaused(input);
        break;
    case Screen::GameOver:
        stepGameOver(input);
        break;
    case Screen::Scores:
        stepScores(input);
        break;
    }
}

void CoralGame::show(Screen screen) {
    m_screen = screen;
    m_framesOnScreen = 0;
}

void CoralGame::stepTitle(const InputFrame& input) {
    jint move = input.wheelSteps;
    if (anyPressed(input, GameInput::UP)) {
        --move;
    }
    if (anyPressed(input, GameInput::DOWN)) {
        ++move;
    }
    // The remainder keeps the sign in C++, hence the second step. With four items, moving up from
    // 0 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, the last item.
    m_menu = ((m_menu + move) % MENU_COUNT + MENU_COUNT) % MENU_COUNT;
    if (input.tapped) {
        for (jint item = 0; item < MENU_COUNT; ++item) {
            const jint top = m_layout.menuItemY(item);
            const jint left = m_layout.menuItemX();
            if (input.tapY >= top && input.tapY < top + m_layout.menuItemHeight() &&
                input.tapX >= left && input.tapX < left + m_layout.menuItemWidth()) {
                m_menu = item;
                choose(item);
                // Returning here keeps a FIRE in the same frame from choosing a second time.
                return;
            }
        }
    }
    if (anyPressed(input, GameInput::FIRE)) {
        choose(m_menu);
    } else if (anyPressed(input, GameInput::BACK)) {
        m_exitGame();
    }
}

void CoralGame::choose(jint item) {
    switch (item) {
    case MENU_PLAY:
        startRound();
        break;
    case MENU_SCORES:
        // Forgets where the last round landed, so the table opened from the menu has no current
        // entry.
        m_lastRank = -1;
        show(Screen::Scores);
        break;
    case MENU_SOUND:
        toggleSound();
        break;
    default:
        m_exitGame();
        break;
    }
}

void CoralGame::toggleSound() {
    m_settings.sound = !m_settings.sound;
    m_sound->setEnabled(m_settings.sound);
    m_sound->play(SoundBoard::Cue::MusicOn);
    // The task owns a copy of the settings and a share of the store, so later changes on the game
    // thread cannot alter what is being saved.
    m_tasks->post([store = m_store, settings = m_settings] { store->saveSettings(settings); });
}

void CoralGame::startRound() {
    // Destroys the previous round, so nothing may hold on to its parts across this call.
    m_reef.emplace(width(), height(), m_random.nextLong());
    m_pausedByHiding = false;
    m_sound->play(SoundBoard::Cue::MusicOn);
    show(Screen::Play);
}

void CoralGame::stepPlay(const InputFrame& input) {
    // Tested before the reef moves, so the fish does not advance in a frame where the window is
    // already known to be hidden.
    if (m_hidden) {
        pause(true);
        return;
    }
    if (anyPressed(input, GameInput::BACK | GameInput::PAUSE) || input.rightClicked) {
        pause(false);
        return;
    }
    const jint events = m_reef->step(steering(input));
    playEvents(events);
    if (m_reef->over()) {
        endRound();
    }
}

// The reef is left untouched and simply not stepped, so play resumes exactly where it stopped.
void CoralGame::pause(bool byHiding) {
    m_pausedByHiding = byHiding;
    m_sound->play(SoundBoard::Cue::MusicOff);
    show(Screen::Paused);
}

jint CoralGame::steering(const InputFrame& input) const {
    jint steer = 0;
    if ((input.held & GameInput::LEFT) != 0) {
        --steer;
    }
    if ((input.held & GameInput::RIGHT) != 0) {
        ++steer;
    }
    // Left and right held together cancel out, and then the pointer decides. With the fish at x =
    // 100.4, rounded to 100, a pointer at 89 steers left, 90 to 110 does nothing and 111 steers
    // right.
    if (steer == 0 && input.pointerHeld) {
        const jint fishX = static_cast<jint>(std::lround(m_reef->fish().x));
        if (input.pointerX < fishX - kPointerDeadZone) {
            steer = -1;
        } else if (input.pointerX > fishX + kPointerDeadZone) {
            steer = 1;
        }
    }
    return steer;
}

void CoralGame::playEvents(jint events) {
    // A crumbling ledge takes the place of the bounce sound, while a pearl sounds in addition to
    // either.
    if ((events & Reef::EVENT_CRUMBLE) != 0) {
        m_sound->play(SoundBoard::Cue::Crumble);
    } else if ((events & Reef::EVENT_BOUNCE) != 0) {
        m_sound->play(SoundBoard::Cue::Bounce);
    }
    if ((events & Reef::EVENT_PEARL) != 0) {
        m_sound->play(SoundBoard::Cue::Pearl);
    }
}

void CoralGame::endRound() {
    ScoreEntry entry;
    entry.score = m_reef->score();
    entry.metres = m_reef->metres();
    entry.pearls = m_reef->pearlsTaken();
    m_lastRank = m_scores.add(entry);
    // A negative rank means the table did not take the entry, so there is nothing new to save.
    if (m_lastRank >= 0) {
        m_tasks->post([store = m_store, scores = m_scores] { store->saveScores(scores); });
    }
    m_sound->play(SoundBoard::Cue::MusicOff);
    m_sound->play(SoundBoard::Cue::GameOver);
    show(Screen::GameOver);
}

void CoralGame::stepPaused(const InputFrame& input) {
    // All input is ignored in this state; only the window's return ends it. A pause made by the
    // player stays until a key or tap.
    if (m_pausedByHiding) {
        if (!m_hidden) {
            m_pausedByHiding = false;
            m_sound->play(SoundBoard::Cue::MusicOn);
            show(Screen::Play);
        }
        return;
    }
    // Leaving for the title keeps the reef, but the menu offers no way back into it: Play starts a
    // new round.
    if (anyPressed(input, GameInput::BACK)) {
        show(Screen::Title);
        m_sound->play(SoundBoard::Cue::MusicOn);
    } else if (anyPressed(input, GameInput::FIRE | GameInput::PAUSE) || input.rightClicked ||
               input.tapped) {
        m_sound->play(SoundBoard::Cue::MusicOn);
        show(Screen::Play);
    }
}

void CoralGame::stepGameOver(const InputFrame& input) {
    // The reef keeps moving without steering behind the end screen. Its events are dropped, so it
    // makes no sound.
    m_reef->step(0);
    // Presses during the hold are discarded, not kept. The 40th step is the first to react, about
    // two thirds of a second at 60 frames per second.
    if (m_framesOnScreen < GAME_OVER_HOLD) {
        return;
    }
    if (anyPressed(input, GameInput::FIRE) || input.tapped) {
        startRound();
    } else if (anyPressed(input, GameInput::BACK) || input.rightClicked) {
        m_sound->play(SoundBoard::Cue::MusicOn);
        show(Screen::Title);
    }
}

// Only the title leads here, so going back needs no music cue.
void CoralGame::stepScores(const InputFrame& input) {
    if (anyPressed(input, GameInput::FIRE | GameInput::BACK) || input.tapped ||
        input.rightClicked) {
        show(Screen::Title);
    }
}
