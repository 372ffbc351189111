// The screens of Coral Leap and the moves between them: the title with its menu, a round in
// play, the pause, the end of a round with the high-score table, and the table on its own.
// Everything here runs on the game thread, one step per frame; the window thread only
// reports whether the game is hidden.
#pragma once

#include "game/GameInput.h"
#include "game/GameStore.h"
#include "game/Reef.h"
#include "game/ScoreTable.h"
#include "game/ScreenLayout.h"
#include "game/SerialTasks.h"
#include "game/SoundBoard.h"
#include "java/util.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CoralGame {
public:
    enum class Screen { Title, Play, Paused, GameOver, Scores };

    static constexpr jint MENU_PLAY = 0;
    static constexpr jint MENU_SCORES = 1;
    static constexpr jint MENU_SOUND = 2;
    static constexpr jint MENU_EXIT = 3;
    static constexpr jint MENU_COUNT = ScreenLayout::MENU_COUNT;
    // Frames the end of a round is shown before a key leaves it, so a key still held from
    // play does not skip it.
    static constexpr jint GAME_OVER_HOLD = 40;

    // `exitGame` ends the MIDlet (called on the game thread).
    CoralGame(jint width, jint height, std::shared_ptr<GameStore> store,
              std::shared_ptr<SoundBoard> sound, std::shared_ptr<SerialTasks> tasks,
              std::function<void()> exitGame);

    // One frame.
    void step(const InputFrame& input);
    // The screen is now width x height (it was turned): the screens are laid out afresh and
    // a round in play pauses, so the player can find the fish again.
    void resize(jint width, jint height);
    // The window lost or regained the user (hideNotify / showNotify, window thread): a round
    // in play pauses while hidden and goes on when shown again.
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool hidden() const { return m_hidden; }

    Screen screen() const { return m_screen; }
    jint width() const { return m_layout.width(); }
    jint height() const { return m_layout.height(); }
    const ScreenLayout& layout() const { return m_layout; }
    // The round in play, paused or just ended; none before the first round.
    const Reef* reef() const { return m_reef ? &*m_reef : nullptr; }
    jint menuSelection() const { return m_menu; }
    const Settings& settings() const { return m_settings; }
    const ScoreTable& scores() const { return m_scores; }
    // Where the last round landed in the table (-1: it did not).
    jint lastRank() const { return m_lastRank; }
    // Frames since the game started, for animations.
    jint ticks() const { return m_ticks; }
    jint framesOnScreen() const { return m_framesOnScreen; }

private:
    ScreenLayout m_layout;
    std::shared_ptr<GameStore> m_store;
    std::shared_ptr<SoundBoard> m_sound;
    std::shared_ptr<SerialTasks> m_tasks;
    std::function<void()> m_exitGame;
    java::util::Random m_random; // seeded from the clock: every round is a new reef
    Settings m_settings;
    ScoreTable m_scores;
    std::optional<Reef> m_reef;
    Screen m_screen = Screen::Title;
    jint m_menu = MENU_PLAY;
    jint m_lastRank = -1;
    jint m_ticks = 0;
    jint m_framesOnScreen = 0;
    bool m_pausedByHiding = false;
    std::atomic<bool> m_hidden{false};

    void show(Screen screen);
    void stepTitle(const InputFrame& input);
    void stepPlay(const InputFrame& input);
    void stepPaused(const InputFrame& input);
    void stepGameOver(const InputFrame& input);
    void stepScores(const InputFrame& input);
    void choose(jint item);
    void startRound();
    // A round pauses; one paused by hiding the window goes on by itself when it is shown.
    void pause(bool byHiding);
    void endRound();
    void toggleSound();
    jint steering(const InputFrame& input) const;
    void playEvents(jint events);
};
