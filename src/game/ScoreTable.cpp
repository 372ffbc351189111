/*
 * Keeps rounds sorted by falling score and turns them into record bytes and back. Loaded rows go
 * through add just as new rounds do, so the order holds for both, and m_count says how many
 * leading entries are real.
 */
#include "game/ScoreTable.h"

#include "java/io.h"

#include <algorithm>
#include <memory>

using java::io::ByteArrayInputStream;
using java::io::ByteArrayOutputStream;
using java::io::DataInputStream;
using java::io::DataOutputStream;

jint ScoreTable::add(const ScoreEntry& entry) {
    if (entry.score <= 0) {
        return -1;
    }
    jint rank = 0;
    while (rank < m_count && m_entries[rank].score >= entry.score) {
        ++rank;
    }
    if (rank >= SIZE) {
        return -1;
    }
    // Works from the back so that no entry is overwritten before it is copied. With five entries
    // and rank 1, slots 4 to 2 are refilled and the old fifth entry drops out.
    for (jint i = std::min(m_count, SIZE - 1); i > rank; --i) {
        m_entries[i] = m_entries[i - 1];
    }
    m_entries[rank] = entry;
    m_count = std::min(m_count + 1, SIZE);
    return rank;
}

const ScoreEntry& ScoreTable::at(jint rank) const {
    if (rank < 0 || rank >= m_count) {
        throw java::lang::ArrayIndexOutOfBoundsException("ScoreTable: rank " +
                                                         java::lang::String::valueOf(rank));
    }
    return m_entries[rank];
}

java::lang::Array<jbyte> ScoreTable::toBytes() const {
    auto bytes = std::make_shared<ByteArrayOutputStream>();
    DataOutputStream out(bytes);
    out.writeByte(FORMAT_VERSION);
    out.writeByte(m_count);
    for (jint i = 0; i < m_count; ++i) {
        out.writeInt(m_entries[i].score);
        out.writeInt(m_entries[i].metres);
        out.writeInt(m_entries[i].pearls);
    }
    return bytes->toByteArray();
}

ScoreTable ScoreTable::fromBytes(const java::lang::Array<jbyte>& bytes) {
    ScoreTable table;
    if (bytes.isNull()) {
        return table;
    }
    try {
        DataInputStream in(std::make_shared<ByteArrayInputStream>(bytes));
        if (in.readByte() != FORMAT_VERSION) {
            return table;
        }
        const jint count = in.readByte();
        if (count < 0 || count > SIZE) {
            return table;
        }
        for (jint i = 0; i < count; ++i) {
            ScoreEntry entry;
            entry.score = in.readInt();
            entry.metres = in.readInt();
            entry.pearls = in.readInt();
            // Adding the rows re-sorts them and leaves out those with no points, so the table may
            // end up shorter than count.
            table.add(entry);
        }
    } catch (const java::io::IOException&) {
        // Bytes that end early land here; a fresh table drops the rows already read.
        return ScoreTable();
    }
    return table;
}
