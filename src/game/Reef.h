// The world of one round of Coral Leap: the fish, the coral ledges it bounces on, the pearls it
// collects, and the bubbles and coral shards that only decorate. World y grows downwards, as
// on the screen; the fish climbs towards smaller y and the camera follows it up, never down.
//
// One step is one frame at 60 frames per second. Every ledge crumbles after a few bounces, so
// a fish that stays on one ledge falls, and a fish that falls below the screen ends the round.
#pragma once

#include "java/lang.h"
#include "java/util.h"

#include <vector>

enum class LedgeKind { Steady, Drifting, Sponge };

struct Ledge {
    jfloat x = 0;
    jfloat y = 0; // top of the ledge's tile row; the fish lands LEDGE_SURFACE below it
    jint tiles = 3;
    LedgeKind kind = LedgeKind::Steady;
    jint bouncesLeft = 3;
    jfloat drift = 0; // pixels per frame, drifting ledges only
};

struct Fish {
    jfloat x = 0; // centre
    jfloat y = 0; // underside: the point that lands on a ledge
    jfloat vx = 0;
    jfloat vy = 0;
    bool facingLeft = false;
};

struct Pearl {
    jfloat x = 0; // centre
    jfloat y = 0;
};

struct Bubble {
    jfloat x = 0;
    jfloat y = 0;
    jfloat rise = 0; // pixels per frame
};

// A piece of a crumbled ledge: a corner of its tile, falling and fading.
struct Shard {
    jfloat x = 0;
    jfloat y = 0;
    jfloat vx = 0;
    jfloat vy = 0;
    jint tileX = 0; // source corner in the ledge tile sheet
    jint tileY = 0;
    jint life = 0; // frames left
};

class Reef {
public:
    static constexpr jint TILE = 16;
    static constexpr jint LEDGE_SURFACE = 4;
    static constexpr jint BOUNCES_PER_LEDGE = 3;
    static constexpr jint FISH_SIZE = 24;
    static constexpr jint PEARL_POINTS = 25;

    static constexpr jfloat GRAVITY = 0.25f;
    static constexpr jfloat BOUNCE_SPEED = 8.0f;  // apex 128 pixels above the ledge
    static constexpr jfloat SPONGE_SPEED = 11.5f; // apex about 264 pixels
    static constexpr jfloat STEER_ACCEL = 0.5f;
    static constexpr jfloat MAX_SIDE_SPEED = 3.6f;
    static constexpr jfloat WATER_DRAG = 0.86f;

    // What a step did, as bits.
    static constexpr jint EVENT_BOUNCE = 1;
    static constexpr jint EVENT_SPONGE = 2;
    static constexpr jint EVENT_CRUMBLE = 4;
    static constexpr jint EVENT_PEARL = 8;
    static constexpr jint EVENT_FELL = 16;

    // A round on a width x height screen; `seed` lays out the ledges.
    Reef(jint width, jint height, jlong seed);

    // The screen turned or changed size: the fish keeps its place on the screen (as a share
    // of its height), and ledges and pearls beyond the new right edge are pulled in.
    void resize(jint width, jint height);

    // One frame with the fish steered left (-1), right (+1) or not at all (0); returns the
    // EVENT_ bits of what happened. Nothing moves any more once the fish has fallen.
    jint step(jint steer);

    bool over() const { return m_over; }
    // Points: one per four pixels climbed plus the pearls.
    jint score() const { return m_climbed / 4 + m_pearlsTaken * PEARL_POINTS; }
    // Height climbed in metres (40 pixels each).
    jint metres() const { return m_climbed / 40; }
    jint pearlsTaken() const { return m_pearlsTaken; }
    jint frames() const { return m_frames; }

    const Fish& fish() const { return m_fish; }
    const std::vector<Ledge>& ledges() const { return m_ledges; }
    const std::vector<Pearl>& pearls() const { return m_pearls; }
    const std::vector<Bubble>& bubbles() const { return m_bubbles; }
    const std::vector<Shard>& shards() const { return m_shards; }
    // World y of the screen's top row.
    jfloat cameraY() const { return m_cameraY; }
    // World y of the top of the sea floor, which lies at the bottom of the first screen.
    jfloat seabedY() const { return m_seabedY; }
    jint width() const { return m_width; }
    jint height() const { return m_height; }

    static jint ledgeWidth(const Ledge& ledge) { return ledge.tiles * TILE; }

private:
    static constexpr jint SEABED_HEIGHT = 72;
    static constexpr jint AMBIENT_BUBBLES = 8;
    static constexpr jint MAX_BUBBLES = 24;

    jint m_width;
    jint m_height;
    jfloat m_seabedY;
    java::util::Random m_random;
    Fish m_fish;
    std::vector<Ledge> m_ledges;
    std::vector<Pearl> m_pearls;
    std::vector<Bubble> m_bubbles;
    std::vector<Shard> m_shards;
    jfloat m_cameraY = 0;
    jfloat m_startY = 0;
    jfloat m_nextLedgeY = 0; // where the next ledge above the highest one goes
    jint m_climbed = 0;
    jint m_pearlsTaken = 0;
    jint m_frames = 0;
    bool m_over = false;

    void steerFish(jint steer);
    jint moveFish();
    jint landOn(std::size_t ledgeIndex);
    void crumble(std::size_t ledgeIndex);
    jint collectPearls();
    void followFish();
    void moveLedges();
    void moveDecorations();
    void layLedgesUpTo(jfloat worldY);
    Ledge nextLedge(jfloat y);
    void forgetBelowScreen();
    // A bubble rising at least `rise` pixels per frame.
    void addBubble(jfloat x, jfloat y, jfloat rise);
    // 0 at the start, 1 after about 150 metres: how hard the reef has become at world y.
    jfloat difficultyAt(jfloat worldY) const;
};
