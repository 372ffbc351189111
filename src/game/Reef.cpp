/*
 * Advances the round one frame per step(): steering, ledges, the fish's leap and landing, pearls,
 * then the camera. Ledges are laid above and dropped below only after the camera has moved,
 * because both depend on its position. Results travel back as event bits, while the score's parts
 * build up in members. Layout, bubbles and shards draw from the same random generator, so an extra
 * draw for decoration also changes the ledges laid later.
 */
#include "game/Reef.h"

#include <algorithm>
#include <cmath>

namespace {

// The fish overlaps a ledge when its centre is this close to the ledge's ends.
constexpr jfloat kLandingReach = 7.0f;
// How far below the fish the camera keeps the screen's top: the fish sits at 45 % height.
constexpr jfloat kCameraLead = 0.45f;
// Share of the remaining distance closed per frame: 40 pixels behind moves 10 and leaves 30.
constexpr jfloat kCameraEase = 0.25f;
constexpr jint kShardLife = 45;
constexpr jint kBounceBubbles = 3;
constexpr jfloat kPearlReach = 14.0f;
constexpr jfloat kHardestAfterPixels = 6000.0f;
// Ledges within a leap of the start lie to the side of the fish: the first thing a round asks
// is to steer, and a fish that never does falls when the start ledge crumbles.
constexpr jfloat kOpeningHeight = 150.0f;
// After the first seconds the view also rises by itself, faster as the reef gets harder, so
// a fish that dawdles is left behind.
constexpr jint kCreepAfterFrames = 180;
constexpr jfloat kCreepSlowest = 0.45f;
constexpr jfloat kCreepFastest = 0.8f;

} // namespace

// World y 0 is the top of the first screen. At height 320 the sea floor starts at 248, the start
// ledge at 220, the fish's underside at 224 and the next ledge at 164.
Reef::Reef(jint width, jint height, jlong seed)
    : m_width(width), m_height(height), m_seabedY(static_cast<jfloat>(height - SEABED_HEIGHT)),
      m_random(seed) {
    const jfloat startLedgeY = static_cast<jfloat>(height - SEABED_HEIGHT - 28);
    Ledge start;
    start.tiles = 5;
    start.x = static_cast<jfloat>(width - start.tiles * TILE) / 2.0f;
    start.y = startLedgeY;
    m_ledges.push_back(start);
    m_fish.x = static_cast<jfloat>(width) / 2.0f;
    m_fish.y = startLedgeY + LEDGE_SURFACE;
    // The round opens in mid-leap, without using up one of the start ledge's bounces.
    m_fish.vy = -BOUNCE_SPEED;
    // Must be set before any ledge is laid: difficultyAt() and the opening rule in nextLedge()
    // measure from it.
    m_startY = m_fish.y;
    m_nextLedgeY = startLedgeY - 56.0f;
    layLedgesUpTo(-static_cast<jfloat>(height));
    // These take the first places in m_bubbles, and moveDecorations() knows ambient bubbles by
    // that position.
    for (jint i = 0; i < AMBIENT_BUBBLES; ++i) {
        addBubble(m_random.nextFloat() * static_cast<jfloat>(width),
                  m_random.nextFloat() * static_cast<jfloat>(height), 0.4f);
    }
}

void Reef::resize(jint width, jint height) {
    // Taken before m_height changes, as it needs the old height: a fish 160 pixels down a 320
    // pixel screen has share 0.5.
    const jfloat share = (m_fish.y - m_cameraY) / static_cast<jfloat>(m_height);
    m_width = width;
    m_height = height;
    // Below the sea floor there is nothing to show.
    const jfloat lowest = m_seabedY + static_cast<jfloat>(SEABED_HEIGHT - height);
    // The limit puts the sea floor's bottom on the screen's bottom edge. A first screen of 320
    // made 400 high gives -80.
    m_cameraY = std::min(m_fish.y - share * static_cast<jfloat>(height), lowest);
    for (Ledge& ledge : m_ledges) {
        // Never below 0, so the clamp's bounds stay in order even when a ledge is wider than the
        // screen.
        const auto right = static_cast<jfloat>(std::max(width - ledgeWidth(ledge), 0));
        ledge.x = std::clamp(ledge.x, 0.0f, right);
    }
    const auto edge = static_cast<jfloat>(width);
    for (Pearl& pearl : m_pearls) {
        pearl.x = std::clamp(pearl.x, 0.0f, edge);
    }
    m_fish.x = std::clamp(m_fish.x, 0.0f, edge);
}

jint Reef::step(jint steer) {
    if (m_over) {
        // Bubbles and shards go on moving after the round has ended.
        moveDecorations();
        return 0;
    }
    ++m_frames;
    steerFish(steer);
    moveLedges();
    jint events = moveFish();
    events |= collectPearls();
    followFish();
    // Ledges are laid a full screen ahead, before they come into view.
    layLedgesUpTo(m_cameraY - static_cast<jfloat>(m_height));
    forgetBelowScreen();
    moveDecorations();
    // y is the underside, so the whole fish has to be below the bottom edge.
    if (m_fish.y - FISH_SIZE > m_cameraY + static_cast<jfloat>(m_height)) {
        m_over = true;
        events |= EVENT_FELL;
    }
    return events;
}

void Reef::steerFish(jint steer) {
    if (steer != 0) {
        // Only the sign of steer counts. From rest, full speed takes eight frames: seven reach
        // 3.5, the eighth is capped at 3.6.
        m_fish.vx += STEER_ACCEL * static_cast<jfloat>(steer > 0 ? 1 : -1);
        m_fish.vx = std::clamp(m_fish.vx, -MAX_SIDE_SPEED, MAX_SIDE_SPEED);
    } else {
        m_fish.vx *= WATER_DRAG;
    }
    // Below this speed the fish keeps its facing, so it does not turn while coasting to a stop.
    if (std::fabs(m_fish.vx) > 0.3f) {
        m_fish.facingLeft = m_fish.vx < 0;
    }
    // The reef wraps around: leaving one side brings the fish in at the other.
    const jfloat span = static_cast<jfloat>(m_width + FISH_SIZE);
    // The span includes the fish's own size, so it jumps while out of sight. At width 240, x -13
    // becomes 251, still inside the right limit of 252, so it does not jump straight back.
    m_fish.x += m_fish.vx;
    if (m_fish.x < -FISH_SIZE / 2.0f) {
        m_fish.x += span;
    } else if (m_fish.x > static_cast<jfloat>(m_width) + FISH_SIZE / 2.0f) {
        m_fish.x -= span;
    }
}

jint Reef::moveFish() {
    // The height before the move is kept so that a fast fall cannot skip a surface between two
    // frames.
    const jfloat before = m_fish.y;
    m_fish.vy += GRAVITY;
    m_fish.y += m_fish.vy;
    // Only a falling fish lands; a rising one passes through ledges from below.
    if (m_fish.vy > 0) {
        for (std::size_t i = 0; i < m_ledges.size(); ++i) {
            const Ledge& ledge = m_ledges[i];
            const jfloat surface = ledge.y + LEDGE_SURFACE;
            const bool crossed = before <= surface && m_fish.y >= surface;
            const bool over =
                m_fish.x >= ledge.x - kLandingReach &&
                m_fish.x <= ledge.x + static_cast<jfloat>(ledgeWidth(ledge)) + kLandingReach;
            if (crossed && over) {
                m_fish.y = surface;
                // Return at once: landOn() may erase this ledge, which would leave the reference
                // and the loop index stale. Skipping the climb below loses nothing, since a
                // falling fish gains no height.
                return landOn(i);
            }
        }
    }
    const jint climbed = static_cast<jint>(m_startY - m_fish.y);
    m_climbed = std::max(m_climbed, climbed);
    return 0;
}

jint Reef::landOn(std::size_t ledgeIndex) {
    Ledge& ledge = m_ledges[ledgeIndex];
    const bool sponge = ledge.kind == LedgeKind::Sponge;
    m_fish.vy = sponge ? -SPONGE_SPEED : -BOUNCE_SPEED;
    jint events = sponge ? EVENT_BOUNCE | EVENT_SPONGE : EVENT_BOUNCE;
    for (jint i = 0; i < kBounceBubbles; ++i) {
        addBubble(m_fish.x + (m_random.nextFloat() - 0.5f) * 16.0f, m_fish.y - 4.0f, 1.0f);
    }
    // The third landing brings the count from 1 to 0, so the fish still gets its bounce from the
    // ledge that breaks.
    if (--ledge.bouncesLeft <= 0) {
        crumble(ledgeIndex);
        events |= EVENT_CRUMBLE;
    }
    return events;
}

void Reef::crumble(std::size_t ledgeIndex) {
    // A copy, because the erase invalidates references into the vector.
    const Ledge ledge = m_ledges[ledgeIndex];
    m_ledges.erase(m_ledges.begin() + static_cast<std::ptrdiff_t>(ledgeIndex));
    // The pieces come from the most cracked picture of the ledge's kind.
    const jint sheetRow = (static_cast<jint>(ledge.kind) + 1) * BOUNCES_PER_LEDGE * TILE - TILE;
    // Two shards per tile, so three tiles make six. sheetRow is in pixels: kind 1 gives 2 * 3 * 16
    // - 16 = 80.
    for (jint tile = 0; tile < ledge.tiles; ++tile) {
        const jint column = tile == 0 ? 0 : (tile == ledge.tiles - 1 ? 2 : 1);
        for (jint piece = 0; piece < 2; ++piece) {
            Shard shard;
            const jint pieceX = tile * TILE + piece * (TILE / 2);
            shard.x = ledge.x + static_cast<jfloat>(pieceX);
            shard.y = ledge.y + 4.0f;
            shard.vx = (m_random.nextFloat() - 0.5f) * 2.4f;
            shard.vy = -m_random.nextFloat() * 1.5f;
            shard.tileX = column * TILE + piece * TILE / 2;
            // The same 4 pixels as in shard.y, so a piece starts exactly where the ledge showed
            // it.
            shard.tileY = sheetRow + 4;
            shard.life = kShardLife;
            m_shards.push_back(shard);
        }
    }
}

jint Reef::collectPearls() {
    // The middle of the body, 12 pixels above the underside.
    const jfloat bodyY = m_fish.y - FISH_SIZE / 2.0f;
    const auto taken = std::remove_if(m_pearls.begin(), m_pearls.end(), [&](const Pearl& pearl) {
        return std::fabs(pearl.x - m_fish.x) < kPearlReach &&
               std::fabs(pearl.y - bodyY) < kPearlReach;
    });
    // remove_if only moves the remaining pearls to the front, so the taken ones are counted before
    // the erase. Several taken in one step still give a single event bit.
    const auto count = static_cast<jint>(m_pearls.end() - taken);
    m_pearls.erase(taken, m_pearls.end());
    m_pearlsTaken += count;
    return count > 0 ? EVENT_PEARL : 0;
}

void Reef::followFish() {
    const jfloat target = m_fish.y - static_cast<jfloat>(m_height) * kCameraLead;
    // Smaller y is higher, so the camera eases only upwards and stays put while the fish falls.
    if (target < m_cameraY) {
        m_cameraY += (target - m_cameraY) * kCameraEase;
    }
    if (m_frames > kCreepAfterFrames) {
        // At 60 frames per second this is 27 pixels a second at first and 48 at the hardest.
        m_cameraY -= kCreepSlowest + (kCreepFastest - kCreepSlowest) * difficultyAt(m_cameraY);
    }
}

void Reef::moveLedges() {
    for (Ledge& ledge : m_ledges) {
        if (ledge.kind != LedgeKind::Drifting) {
            continue;
        }
        ledge.x += ledge.drift;
        const jfloat right = static_cast<jfloat>(m_width - ledgeWidth(ledge));
        if (ledge.x < 0 || ledge.x > right) {
            // Put back inside before turning; a ledge left outside would reverse again on the next
            // frame.
            ledge.x = std::clamp(ledge.x, 0.0f, right);
            ledge.drift = -ledge.drift;
        }
    }
}

void Reef::moveDecorations() {
    const jfloat top = m_cameraY - 8.0f;
    const jfloat bottom = m_cameraY + static_cast<jfloat>(m_height);
    jint ambient = 0;
    for (Bubble& bubble : m_bubbles) {
        bubble.y -= bubble.rise;
        bubble.x += std::sin(bubble.y * 0.08f) * 0.3f;
        // ambient is the bubble's place in the vector. Bringing the first eight back here, before
        // the erase below, keeps them from being removed and the places behind them from shifting
        // into theirs.
        if (bubble.y < top && ambient < AMBIENT_BUBBLES) {
            // Ambient bubbles come back in from below; the others rise away.
            bubble.y = bottom + m_random.nextFloat() * 40.0f;
            bubble.x = m_random.nextFloat() * static_cast<jfloat>(m_width);
        }
        ++ambient;
    }
    std::erase_if(m_bubbles, [&](const Bubble& bubble) { return bubble.y < top - 40.0f; });
    for (Shard& shard : m_shards) {
        shard.vy += GRAVITY * 0.8f;
        shard.x += shard.vx;
        shard.y += shard.vy;
        --shard.life;
    }
    std::erase_if(m_shards, [](const Shard& shard) { return shard.life <= 0; });
}

void Reef::layLedgesUpTo(jfloat worldY) {
    // m_nextLedgeY moves up with each ledge, so a call whose target is already covered does
    // nothing.
    while (m_nextLedgeY > worldY) {
        const Ledge ledge = nextLedge(m_nextLedgeY);
        m_ledges.push_back(ledge);
        if (m_random.nextInt(100) < 35) {
            Pearl pearl;
            pearl.x = ledge.x + static_cast<jfloat>(ledgeWidth(ledge)) / 2.0f;
            pearl.y = ledge.y - 30.0f - m_random.nextFloat() * 20.0f;
            m_pearls.push_back(pearl);
        }
        const jfloat hard = difficultyAt(m_nextLedgeY);
        // Gaps grow from 44 to 74 pixels at the start to 70 to 106 at the hardest, still within
        // the height of a plain bounce.
        const jfloat gapMin = 44.0f + 26.0f * hard;
        const jfloat gapMax = 74.0f + 32.0f * hard;
        m_nextLedgeY -= gapMin + m_random.nextFloat() * (gapMax - gapMin);
    }
}

Ledge Reef::nextLedge(jfloat y) {
    const jfloat hard = difficultyAt(y);
    Ledge ledge;
    ledge.y = y;
    // The random part blurs the change of width: 4 tiles at difficulty 0, 3 at 0.5, 2 at 1, and 4
    // or 3 at 0.25.
    ledge.tiles = std::clamp(4 - static_cast<jint>(hard * 2.0f + m_random.nextFloat()), 2, 4);
    const jint roll = m_random.nextInt(100);
    // Rolls 0 to 6 make a sponge. At full difficulty 7 to 46 make a drifting ledge, 40 in 100.
    if (hard > 0.05f && roll < 7) {
        ledge.kind = LedgeKind::Sponge;
        ledge.tiles = 2;
    } else if (hard > 0.1f && roll < 12 + static_cast<jint>(35.0f * hard)) {
        ledge.kind = LedgeKind::Drifting;
        const jfloat speed = 0.5f + hard;
        ledge.drift = m_random.nextBoolean() ? speed : -speed;
    }
    // Worked out after the kind, which may change the tile count; at least 1 because nextInt()
    // needs a positive bound.
    const jint room = std::max(m_width - ledgeWidth(ledge), 1);
    ledge.x = static_cast<jfloat>(m_random.nextInt(room));
    if (y > m_startY - kOpeningHeight) {
        // Keep the ledge out of reach of a fish leaping straight up from the start.
        const jint reach = static_cast<jint>(kLandingReach) + 1;
        // At width 240 a ledge of 4 tiles starts at 48 or less, or at 128 or more. With the
        // landing reach of 7 it covers up to 119 or from 121, just missing the centre at 120.
        const jint lastLeftX = m_width / 2 - reach - ledgeWidth(ledge);
        const jint firstRightX = m_width / 2 + reach;
        const jint spread = m_random.nextInt(room / 2 + 1);
        ledge.x = static_cast<jfloat>(
            m_random.nextBoolean() ? std::max(lastLeftX - spread, 0)
                                   : std::min(firstRightX + spread, m_width - ledgeWidth(ledge)));
    }
    ledge.bouncesLeft = BOUNCES_PER_LEDGE;
    return ledge;
}

void Reef::forgetBelowScreen() {
    // The round ends only when the fish is 24 pixels below the edge, so a ledge slightly out of
    // view can still catch it; the margin of 32 keeps such ledges.
    const jfloat bottom = m_cameraY + static_cast<jfloat>(m_height) + 32.0f;
    std::erase_if(m_ledges, [&](const Ledge& ledge) { return ledge.y > bottom; });
    std::erase_if(m_pearls, [&](const Pearl& pearl) { return pearl.y > bottom; });
}

void Reef::addBubble(jfloat x, jfloat y, jfloat rise) {
    // When full, a new bubble is silently dropped.
    if (static_cast<jint>(m_bubbles.size()) >= MAX_BUBBLES) {
        return;
    }
    Bubble bubble;
    bubble.x = x;
    bubble.y = y;
    bubble.rise = rise + m_random.nextFloat() * 0.8f;
    m_bubbles.push_back(bubble);
}

jfloat Reef::difficultyAt(jfloat worldY) const {
    // 3000 pixels above the start gives 0.5; anything below the start counts as 0.
    return std::clamp((m_startY - worldY) / kHardestAfterPixels, 0.0f, 1.0f);
}
