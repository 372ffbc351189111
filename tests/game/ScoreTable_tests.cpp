// The high-score table: ordering, who gets in, and its record bytes, including damaged ones.
#include "game/ScoreTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Metres and pearls default to 0 because the ordering cases look at the score alone; the
// round-trip test passes all three.
ScoreEntry entry(jint score, jint metres = 0, jint pearls = 0) {
    return ScoreEntry{score, metres, pearls};
}

// Walks the ranks from 0 to count() - 1 through at(), so the vector comes out in table order and a
// whole table can be compared in one EXPECT_EQ.
std::vector<jint> scoresOf(const ScoreTable& table) {
    std::vector<jint> scores;
    scores.reserve(static_cast<std::size_t>(table.count()));
    for (jint rank = 0; rank < table.count(); ++rank) {
        scores.push_back(table.at(rank).score);
    }
    return scores;
}

// The scores in `before` go in one by one ahead of `added`. `expectedRank` counts from 0, and -1
// means the round got no place and the table must stay as it was.
struct AddCase {
    const char* name;
    std::vector<jint> before;
    jint added;
    jint expectedRank;
    std::vector<jint> after;
};

class ScoreTableAdd : public testing::TestWithParam<AddCase> {};

TEST_P(ScoreTableAdd, PlacesTheRoundBestFirst) {
    const AddCase& c = GetParam();
    ScoreTable table;
    for (jint score : c.before) {
        table.add(entry(score));
    }
    EXPECT_EQ(table.add(entry(c.added)), c.expectedRank);
    EXPECT_EQ(scoresOf(table), c.after);
}

// The full-table cases hold five rounds. Adding 65 to 90, 80, 70, 60, 50 finds three higher
// scores, so it takes rank 3, 60 moves to the last place and 50 drops out. Adding 50 ties with the
// last round, and since a tie goes below, its place would be a sixth one: -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTableAdd,
    testing::Values(
        AddCase{"IntoAnEmptyTable", {}, 40, 0, {40}},
        AddCase{"NewBest", {50, 30}, 60, 0, {60, 50, 30}},
        AddCase{"InTheMiddle", {50, 30}, 40, 1, {50, 40, 30}},
        AddCase{"TieGoesBelow", {50, 30}, 30, 2, {50, 30, 30}},
        AddCase{"FullTablePushesTheLastOut", {90, 80, 70, 60, 50}, 65, 3, {90, 80, 70, 65, 60}},
        AddCase{"FullTableKeepsItsRounds", {90, 80, 70, 60, 50}, 50, -1, {90, 80, 70, 60, 50}},
        AddCase{"NoPointsNoPlace", {50}, 0, -1, {50}}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// The rounds go in unsorted, so 300 must come back at rank 0. In each round the three fields
// differ, which makes fields swapped between writing and reading show up.
TEST(ScoreTable, BytesRoundTripEveryField) {
    ScoreTable table;
    table.add(entry(120, 14, 3));
    table.add(entry(300, 30, 1));
    table.add(entry(7, 1, 0));
    const ScoreTable back = ScoreTable::fromBytes(table.toBytes());
    ASSERT_EQ(back.count(), 3);
    for (jint rank = 0; rank < 3; ++rank) {
        EXPECT_EQ(back.at(rank).score, table.at(rank).score);
        EXPECT_EQ(back.at(rank).metres, table.at(rank).metres);
        EXPECT_EQ(back.at(rank).pearls, table.at(rank).pearls);
    }
    EXPECT_EQ(back.best(), 300);
}

TEST(ScoreTable, DamagedBytesGiveAnEmptyTable) {
    ScoreTable table;
    table.add(entry(120, 14, 3));
    const java::lang::Array<jbyte> good = table.toBytes();
    const java::lang::Array<jbyte> truncated(std::vector<jbyte>(good.begin(), good.end() - 2));
    const java::lang::Array<jbyte> wrongVersion{9, 0};
    const java::lang::Array<jbyte> tooMany{1, 9};
    // A null array and one of length zero are separate cases. An exception leaving fromBytes would
    // fail the test too, so damage has to end in count() 0 and not in a throw.
    for (const auto& bytes : {java::lang::Array<jbyte>(nullptr), java::lang::Array<jbyte>(0),
                              truncated, wrongVersion, tooMany}) {
        EXPECT_EQ(ScoreTable::fromBytes(bytes).count(), 0);
    }
}

TEST(ScoreTable, RanksOutsideTheTableAreRefused) {
    ScoreTable table;
    table.add(entry(10));
    // With one round stored, rank 1 equals count() and is refused although a full table has a rank
    // 1: the limit is the number of rounds held.
    EXPECT_THROW(table.at(1), java::lang::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(table.at(-1), java::lang::ArrayIndexOutOfBoundsException);
}

} // namespace
