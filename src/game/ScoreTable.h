// The high-score table of Coral Leap: the five best rounds, best first, and their record
// bytes in the game's record store.
#pragma once

#include "java/lang.h"

#include <array>

struct ScoreEntry {
    jint score = 0;
    jint metres = 0;
    jint pearls = 0;
};

class ScoreTable {
public:
    static constexpr jint SIZE = 5;

    // Places a round in the table; returns its rank (0 = best) or -1 when it did not make it.
    // A round with no points never enters; a tie goes below the rounds already there.
    jint add(const ScoreEntry& entry);
    jint count() const { return m_count; }
    const ScoreEntry& at(jint rank) const;
    // The best score, 0 for an empty table.
    jint best() const { return m_count > 0 ? m_entries[0].score : 0; }

    java::lang::Array<jbyte> toBytes() const;
    // A table read from record bytes; unreadable or implausible bytes give an empty table
    // rather than an error, so a damaged record never stops the game.
    static ScoreTable fromBytes(const java::lang::Array<jbyte>& bytes);

private:
    static constexpr jint FORMAT_VERSION = 1;

    std::array<ScoreEntry, SIZE> m_entries{};
    jint m_count = 0;
};
