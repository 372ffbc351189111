// The screens of the game and the moves between them, stepped frame by frame with made-up
// input: the menu, a round played to its end, the pause by key and by hiding the window,
// and the table the round lands in.
#include "game/CoralGame.h"

#include "support/GameTestDir.h"

#include <memory>

namespace {

constexpr jint kWidth = 240;
constexpr jint kHeight = 320;
// A cap on the frames stepped, so that a round that never ends fails the test instead of hanging
// it.
constexpr jint kFramesEnough = 20000;

// Builds a new game for each test and drives it only through step, one call a frame, so no clock
// or window is involved. The helpers each wrap one kind of input.
class CoralGameTest : public kxgame::GameTestDir {
protected:
    void SetUp() override {
        GameTestDir::SetUp();
        // The game and its sound board share this queue, and the test keeps hold of it to run
        // waiting tasks itself with runPending.
        m_tasks = std::make_shared<SerialTasks>(nullptr);
        // Leaving the game only counts up m_exits, so a test can check that it happened and how
        // often.
        m_game = std::make_unique<CoralGame>(kWidth, kHeight, std::make_shared<GameStore>(),
                                             std::make_shared<SoundBoard>(m_tasks), m_tasks,
                                             [this] { ++m_exits; });
    }

    // One frame with the buttons newly pressed. Each call makes its own InputFrame, so two calls
    // in a row are two separate presses.
    void press(jint buttons) {
        InputFrame input;
        input.pressed = buttons;
        m_game->step(input);
    }
    void idle(jint frames = 1) {
        for (jint i = 0; i < frames; ++i) {
            m_game->step(InputFrame{});
        }
    }
    void tap(jint x, jint y) {
        InputFrame input;
        input.tapped = true;
        input.tapX = x;
        input.tapY = y;
        m_game->step(input);
    }
    // Steps with no input until the round is over. The assertion returns only from this helper, so
    // after a failure the calling test still carries on.
    void playToTheEnd() {
        for (jint i = 0; i < kFramesEnough && m_game->screen() == CoralGame::Screen::Play; ++i) {
            idle();
        }
        ASSERT_EQ(m_game->screen(), CoralGame::Screen::GameOver);
    }

    std::shared_ptr<SerialTasks> m_tasks;
    std::unique_ptr<CoralGame> m_game;
    jint m_exits = 0;
};

TEST_F(CoralGameTest, TheMenuWrapsAroundAndLeadsToEachScreen) {
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Title);
    EXPECT_EQ(m_game->menuSelection(), CoralGame::MENU_PLAY);
    press(GameInput::UP);
    EXPECT_EQ(m_game->menuSelection(), CoralGame::MENU_EXIT);
    // From the last item the first DOWN wraps round to MENU_PLAY and the second reaches
    // MENU_SCORES.
    press(GameInput::DOWN);
    press(GameInput::DOWN);
    EXPECT_EQ(m_game->menuSelection(), CoralGame::MENU_SCORES);
    press(GameInput::FIRE);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Scores);
    press(GameInput::BACK);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Title);

    // The menu kept its selection while the scores were shown, so one wheel step goes from
    // MENU_SCORES to MENU_SOUND; positive steps move the same way as DOWN.
    InputFrame wheel;
    wheel.wheelSteps = 1;
    m_game->step(wheel);
    EXPECT_EQ(m_game->menuSelection(), CoralGame::MENU_SOUND);
    // FIRE on the sound item switches the setting in place, and the exit count stays 0 until BACK
    // is pressed on the title.
    press(GameInput::FIRE);
    EXPECT_FALSE(m_game->settings().sound);
    EXPECT_EQ(m_exits, 0);
    press(GameInput::BACK);
    EXPECT_EQ(m_exits, 1) << "the left soft key on the title ends the game";
}

TEST_F(CoralGameTest, TappingAMenuItemChoosesIt) {
    const ScreenLayout& layout = m_game->layout();
    const jint x = layout.menuItemX() + layout.menuItemWidth() / 2;
    tap(x, layout.menuItemY(CoralGame::MENU_SCORES) + 2);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Scores);
    // The corner holds no menu item; on the scores screen a tap there is enough to go back.
    tap(0, 0);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Title);
    // Five pixels left of the items at a height that would hit MENU_PLAY, so only the x coordinate
    // can rule the tap out.
    tap(layout.menuItemX() - 5, layout.menuItemY(CoralGame::MENU_PLAY) + 2);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Title) << "beside the items is no item";
    // The last pixel row still inside the item, which checks its lower edge.
    tap(x, layout.menuItemY(CoralGame::MENU_PLAY) + layout.menuItemHeight() - 1);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Play);
}

TEST_F(CoralGameTest, ARoundLeftAloneEndsAndEntersTheTable) {
    press(GameInput::FIRE);
    ASSERT_EQ(m_game->screen(), CoralGame::Screen::Play);
    playToTheEnd();
    const jint score = m_game->reef()->score();
    ASSERT_GT(score, 0) << "the first bounce already climbs";
    // Ranks count from 0, so the first score in an empty table is ranked 0.
    EXPECT_EQ(m_game->lastRank(), 0);
    ASSERT_EQ(m_game->scores().count(), 1);
    EXPECT_EQ(m_game->scores().at(0).score, score);
    EXPECT_EQ(m_game->scores().at(0).metres, m_game->reef()->metres());

    // The score is saved by a task for the emulator thread.
    m_tasks->runPending();
    // A new GameStore reads the score back, which shows that it was stored and not merely kept in
    // the game's own table.
    EXPECT_EQ(GameStore().loadScores().best(), score);
}

TEST_F(CoralGameTest, TheEndOfARoundIgnoresKeysForAMomentThenPlaysAgainOrLeaves) {
    press(GameInput::FIRE);
    playToTheEnd();
    // This press comes on the very next frame after the round ended and must do nothing; otherwise
    // a key meant for the round would skip its result.
    press(GameInput::FIRE);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::GameOver);
    idle(CoralGame::GAME_OVER_HOLD);
    press(GameInput::FIRE);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Play);
    // The frame whose press starts the round does not advance it, so the count is still 0.
    EXPECT_EQ(m_game->reef()->frames(), 0) << "a fresh round";
    playToTheEnd();
    // The hold applies anew to each finished round, so it has to be waited out again before BACK
    // counts.
    idle(CoralGame::GAME_OVER_HOLD);
    press(GameInput::BACK);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Title);
}

TEST_F(CoralGameTest, PauseByKeyHoldsTheRoundUntilResumed) {
    press(GameInput::FIRE);
    idle(10);
    press(GameInput::PAUSE);
    ASSERT_EQ(m_game->screen(), CoralGame::Screen::Paused);
    // The round's own frame count shows whether it moves: 50 steps while paused must leave it
    // unchanged.
    const jint frames = m_game->reef()->frames();
    idle(50);
    EXPECT_EQ(m_game->reef()->frames(), frames);
    press(GameInput::FIRE);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Play);
    // The step that resumes does not advance the round either, so exactly one frame is added here.
    idle(1);
    EXPECT_EQ(m_game->reef()->frames(), frames + 1);
    press(GameInput::BACK);
    press(GameInput::BACK);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Title) << "Esc twice leaves the round";
    EXPECT_EQ(m_game->scores().count(), 0) << "a round given up is not scored";
}

TEST_F(CoralGameTest, HidingTheWindowPausesAndShowingItResumes) {
    press(GameInput::FIRE);
    idle(10);
    m_game->setHidden(true);
    // The screen is read only after a step has followed the change of visibility.
    idle(1);
    ASSERT_EQ(m_game->screen(), CoralGame::Screen::Paused);
    const jint frames = m_game->reef()->frames();
    // FIRE would resume a round paused by key, but not while the window is hidden.
    press(GameInput::FIRE);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Paused) << "keys wait for the window";
    m_game->setHidden(false);
    // Showing the window resumes without a key. Neither the hidden frames nor this one advance the
    // round, so the next step brings it to frames + 1.
    idle(1);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Play);
    idle(1);
    EXPECT_EQ(m_game->reef()->frames(), frames + 1);
}

TEST_F(CoralGameTest, TurningTheScreenLaysItOutAgainAndPausesARound) {
    // Width and height change places, giving a screen 320 wide and 240 high.
    m_game->resize(kHeight, kWidth);
    EXPECT_EQ(m_game->layout().width(), kHeight);
    EXPECT_EQ(m_game->layout().height(), kWidth);
    const ScreenLayout& layout = m_game->layout();
    tap(layout.menuItemX() + 2, layout.menuItemY(CoralGame::MENU_PLAY) + 2);
    ASSERT_EQ(m_game->screen(), CoralGame::Screen::Play) << "the menu is where it is drawn";
    idle(30);
    m_game->resize(kHeight, kWidth);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Play) << "the same size is no turn";

    // A real change of size in mid-round pauses it, and the reef takes on the new width at once.
    m_game->resize(kWidth, kHeight);
    ASSERT_EQ(m_game->screen(), CoralGame::Screen::Paused);
    EXPECT_EQ(m_game->reef()->width(), kWidth);
    // Unlike the pause from a hidden window, this one does not end by itself, however many frames
    // pass; it takes FIRE.
    idle(20);
    EXPECT_EQ(m_game->screen(), CoralGame::Screen::Paused) << "it waits for the player";
    press(GameInput::FIRE);
    ASSERT_EQ(m_game->screen(), CoralGame::Screen::Play);
    playToTheEnd();
    EXPECT_EQ(m_game->scores().count(), 1) << "the turned round still counts";
}

} // namespace
