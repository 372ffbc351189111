// The round's world: ledges crumble after their bounces, a fish left alone falls and ends the
// round, steering stays within its limits and wraps around, the camera only climbs.
#include "game/Reef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

constexpr jint kWidth = 240;
constexpr jint kHeight = 320;
// A fish that never steers bounces three times per ledge it reaches; a round lasts far
// less than this.
constexpr jint kFramesEnough = 20000;

class ReefSeeds : public testing::TestWithParam<jlong> {};

TEST_P(ReefSeeds, EveryLedgeCrumblesOnItsThirdBounceAndIsGone) {
    // Ledges are told apart by their rounded height, so bounces on one ledge add up under one key
    // however many frames lie between them.
    Reef reef(kWidth, kHeight, GetParam());
    std::map<jint, jint> bouncesAtHeight; // ledge top -> bounces seen there
    jint crumbles = 0;
    for (jint frame = 0; frame < kFramesEnough && !reef.over(); ++frame) {
        // The result is a set of bit flags: one step can report a bounce and a crumble together,
        // and a crumble may come only with a bounce.
        const jint events = reef.step(0);
        if ((events & Reef::EVENT_BOUNCE) == 0) {
            ASSERT_EQ(events & Reef::EVENT_CRUMBLE, 0) << "a crumble without a bounce";
            continue;
        }
        // A bounce leaves the fish at the ledge's surface, LEDGE_SURFACE below the ledge's y, so
        // subtracting it gives back the ledge's own height.
        const jint ledgeTop = static_cast<jint>(std::lround(reef.fish().y)) - Reef::LEDGE_SURFACE;
        const jint bounces = ++bouncesAtHeight[ledgeTop];
        bool ledgeStillThere = false;
        for (const Ledge& ledge : reef.ledges()) {
            // The fish's x may lie up to 8 pixels beyond either end and still count: a ledge at x
            // 100 that is 40 wide matches from 92 to 148.
            if (std::lround(ledge.y) == ledgeTop && reef.fish().x >= ledge.x - 8 &&
                reef.fish().x <= ledge.x + Reef::ledgeWidth(ledge) + 8) {
                ledgeStillThere = true;
                EXPECT_EQ(ledge.bouncesLeft, Reef::BOUNCES_PER_LEDGE - bounces);
            }
        }
        if ((events & Reef::EVENT_CRUMBLE) != 0) {
            ++crumbles;
            EXPECT_EQ(bounces, Reef::BOUNCES_PER_LEDGE) << "crumbled at " << ledgeTop;
            EXPECT_FALSE(ledgeStillThere) << "a crumbled ledge stays at " << ledgeTop;
            EXPECT_FALSE(reef.shards().empty());
        } else {
            EXPECT_LT(bounces, Reef::BOUNCES_PER_LEDGE);
            EXPECT_TRUE(ledgeStillThere) << "bounced on nothing at " << ledgeTop;
        }
    }
    // The loop also stops at the frame limit, so this tells a finished round from one that merely
    // ran out of frames.
    EXPECT_TRUE(reef.over()) << "a fish left alone must fall in the end";
    EXPECT_GE(crumbles, 1);
}

TEST_P(ReefSeeds, TheFallEndsTheRoundOnceAndFreezesIt) {
    Reef reef(kWidth, kHeight, GetParam());
    jint fallEvents = 0;
    jint frame = 0;
    for (; frame < kFramesEnough && !reef.over(); ++frame) {
        if ((reef.step(0) & Reef::EVENT_FELL) != 0) {
            ++fallEvents;
        }
    }
    ASSERT_TRUE(reef.over());
    EXPECT_EQ(fallEvents, 1);
    // y grows downwards: the round ends once the fish, less its size, is below the bottom edge of
    // the view.
    EXPECT_GT(reef.fish().y - Reef::FISH_SIZE, reef.cameraY() + kHeight);
    const jint score = reef.score();
    const jint frames = reef.frames();
    // A copy, not a reference, so the comparison below is with the fish as it was when the round
    // ended.
    const Fish fish = reef.fish();
    for (jint i = 0; i < 100; ++i) {
        // Steering right rather than not at all would shift the fish sideways if the round were
        // still running.
        EXPECT_EQ(reef.step(1), 0);
    }
    EXPECT_EQ(reef.score(), score);
    EXPECT_EQ(reef.frames(), frames);
    EXPECT_EQ(reef.fish().x, fish.x);
    EXPECT_EQ(reef.fish().y, fish.y);
}

TEST_P(ReefSeeds, SteeringIsBoundedWrapsAroundAndTheCameraOnlyClimbs) {
    Reef reef(kWidth, kHeight, GetParam());
    // The steering has its own generator, seeded from the reef's seed (42 gives 1309), so each
    // case repeats exactly.
    java::util::Random steering(GetParam() * 31 + 7);
    jint steer = 0;
    jfloat lastCamera = reef.cameraY();
    jint lastScore = 0;
    bool wrapped = false;
    jfloat lastX = reef.fish().x;
    for (jint frame = 0; frame < kFramesEnough && !reef.over(); ++frame) {
        if (frame % 40 == 0) {
            // nextInt(3) gives 0 to 2, so this is left, straight on or right, held for 40 frames
            // to let the fish build up speed and reach an edge.
            steer = steering.nextInt(3) - 1;
        }
        reef.step(steer);
        const Fish& fish = reef.fish();
        EXPECT_LE(std::fabs(fish.vx), Reef::MAX_SIDE_SPEED);
        // The fish may go half its size past an edge, plus one frame's movement, before it has to
        // reappear on the other side.
        EXPECT_GE(fish.x, -Reef::FISH_SIZE / 2.0f - Reef::MAX_SIDE_SPEED);
        EXPECT_LE(fish.x, kWidth + Reef::FISH_SIZE / 2.0f + Reef::MAX_SIDE_SPEED);
        // A jump of more than half the width, 120 pixels, in one frame is taken as a wrap from one
        // edge to the other.
        if (std::fabs(fish.x - lastX) > kWidth / 2.0f) {
            wrapped = true;
        }
        lastX = fish.x;
        // Climbing makes the camera's y smaller, so it may stay or drop but not rise.
        EXPECT_LE(reef.cameraY(), lastCamera);
        EXPECT_GE(reef.score(), lastScore);
        lastCamera = reef.cameraY();
        lastScore = reef.score();
        for (const Ledge& ledge : reef.ledges()) {
            // A ledge with no bounces left must be gone by the end of the step that used up the
            // last one.
            EXPECT_GE(ledge.bouncesLeft, 1);
            EXPECT_GE(ledge.x, 0.0f);
            EXPECT_LE(ledge.x + Reef::ledgeWidth(ledge), kWidth);
        }
    }
    EXPECT_TRUE(wrapped) << "the fish never crossed an edge of the reef";
}

TEST_P(ReefSeeds, AFishThatNeverSteersFallsWhenTheStartLedgeCrumbles) {
    Reef reef(kWidth, kHeight, GetParam());
    // The fish starts at its bouncing height on the start ledge; each later bounce must return it
    // to exactly this y, which shows it has reached no other ledge.
    const jfloat startSurface = reef.fish().y;
    jint bounces = 0;
    jint frame = 0;
    for (; frame < kFramesEnough && !reef.over(); ++frame) {
        const jint events = reef.step(0);
        if ((events & Reef::EVENT_BOUNCE) != 0) {
            ++bounces;
            EXPECT_EQ(reef.fish().y, startSurface) << "no ledge of the opening is straight above";
            // Compares two truths: the crumble flag must be set on the last permitted bounce and
            // clear on the ones before it.
            EXPECT_EQ((events & Reef::EVENT_CRUMBLE) != 0, bounces == Reef::BOUNCES_PER_LEDGE);
        }
    }
    EXPECT_EQ(bounces, Reef::BOUNCES_PER_LEDGE);
    EXPECT_TRUE(reef.over());
    // Three leaps of 64 frames and the fall: the same short round for every reef.
    EXPECT_LT(frame, 400);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReefSeeds, testing::Values(1, 42, 1234567, -99, 20240613));

TEST(Reef, SteeringTurnsTheFishAndTheWaterSlowsItDown) {
    Reef reef(kWidth, kHeight, 5);
    // Thirty frames are enough to reach the speed limit, which the check below expects to be met
    // exactly.
    for (jint i = 0; i < 30; ++i) {
        reef.step(-1);
    }
    EXPECT_TRUE(reef.fish().facingLeft);
    EXPECT_FLOAT_EQ(reef.fish().vx, -Reef::MAX_SIDE_SPEED);
    for (jint i = 0; i < 30; ++i) {
        reef.step(0);
    }
    EXPECT_LT(std::fabs(reef.fish().vx), 0.1f);
    EXPECT_TRUE(reef.fish().facingLeft) << "a fish drifting to a stop keeps its heading";
    for (jint i = 0; i < 10; ++i) {
        reef.step(1);
    }
    EXPECT_FALSE(reef.fish().facingLeft);
}

TEST(Reef, TheReefAheadIsAlwaysLaidOut) {
    Reef reef(kWidth, kHeight, 77);
    java::util::Random steering(3);
    for (jint frame = 0; frame < kFramesEnough && !reef.over(); ++frame) {
        reef.step(steering.nextInt(3) - 1);
        // Starts from the bottom of the view and takes the smallest y, the highest ledge. With the
        // camera at 0 and a height of 320 the limit is -200, so some ledge must lie more than 200
        // pixels above the view.
        jfloat highest = reef.cameraY() + kHeight;
        for (const Ledge& ledge : reef.ledges()) {
            highest = std::min(highest, ledge.y);
        }
        // There is always at least a screen's worth of ledges above the one in view.
        ASSERT_LT(highest, reef.cameraY() - kHeight + 120) << "frame " << frame;
    }
}

} // namespace

// A round whose screen turns (or changes size) mid-climb goes on: the fish stays on the new
// screen, nothing is left beyond its right edge, and the round is not lost by the turn.
TEST(Reef, TurningTheScreenKeepsTheFishInViewAndTheReefWithinTheEdges) {
    struct Turn {
        jint fromWidth, fromHeight, toWidth, toHeight;
    };
    // The sizes cover wider but lower, narrower but taller, smaller both ways and larger both
    // ways.
    for (const Turn turn : {Turn{240, 320, 320, 240}, Turn{320, 240, 240, 320},
                            Turn{240, 320, 176, 208}, Turn{176, 208, 800, 600}}) {
        SCOPED_TRACE(testing::Message() << turn.fromWidth << "x" << turn.fromHeight << " -> "
                                        << turn.toWidth << "x" << turn.toHeight);
        // With 0 the screen turns before the first step; with 400 it turns during the climb.
        for (const jint climbFrames : {0, 400}) {
            Reef reef(turn.fromWidth, turn.fromHeight, 7);
            // Steer towards the right edge, where a wider screen's ledges lie.
            for (jint frame = 0; frame < climbFrames && !reef.over(); ++frame) {
                reef.step(frame % 90 < 45 ? 1 : 0);
            }
            // A round that ended before the turn cannot show whether the turn ends one, so it is
            // passed over.
            if (reef.over()) {
                continue;
            }
            // Must be read before resize, as it is the value the sea floor is compared with
            // afterwards.
            const jfloat seabed = reef.seabedY();
            reef.resize(turn.toWidth, turn.toHeight);
            EXPECT_EQ(reef.width(), turn.toWidth);
            EXPECT_EQ(reef.height(), turn.toHeight);
            EXPECT_EQ(reef.seabedY(), seabed) << "the sea floor stays where it was";
            // cameraY is the top of the view, so the difference is the fish's position on the
            // screen, from 0 to the new height.
            const jfloat onScreen = reef.fish().y - reef.cameraY();
            EXPECT_GE(onScreen, 0.0f);
            EXPECT_LE(onScreen, static_cast<jfloat>(turn.toHeight));
            for (const Ledge& ledge : reef.ledges()) {
                EXPECT_GE(ledge.x, 0.0f);
                EXPECT_LE(ledge.x + static_cast<jfloat>(Reef::ledgeWidth(ledge)),
                          static_cast<jfloat>(turn.toWidth));
            }
            for (const Pearl& pearl : reef.pearls()) {
                EXPECT_LE(pearl.x, static_cast<jfloat>(turn.toWidth));
            }
            // The end of a round is noticed in step, so one step is taken after the turn before
            // asking whether the round goes on.
            reef.step(0);
            EXPECT_FALSE(reef.over());
        }
    }
}
