// The tools' bitboard rules: move counts against the known perft figures,
// flips on hand-set lines, square names and passes.
#include <gtest/gtest.h>

#include "othello_bitboard.h"

namespace {

using namespace bitboard;

// Leaf count at a depth; a forced pass counts as one move, a finished game as a leaf.
uint64_t Perft(const Position &p, int depth)
{
    if (depth == 0) return 1;
    uint64_t moves = LegalMoves(p.own, p.opp);
    if (moves == 0) {
        if (LegalMoves(p.opp, p.own) == 0) return 1;
        Position q = p;
        Pass(q);
        return Perft(q, depth - 1);
    }
    uint64_t total = 0;
    for (; moves; moves &= moves - 1) {
        Position q = p;
        EXPECT_TRUE(Play(q, __builtin_ctzll(moves)));
        total += Perft(q, depth - 1);
    }
    return total;
}

TEST(OthelloBitboard, PerftFromTheStartMatchesKnownCounts)
{
    const uint64_t expected[] = { 1, 4, 12, 56, 244, 1396, 8200, 55092, 390216 };
    for (int depth = 0; depth <= 8; ++depth) EXPECT_EQ(Perft(StartPosition(), depth), expected[depth]) << depth;
}

TEST(OthelloBitboard, StartMovesAndFlips)
{
    const Position start = StartPosition();
    uint64_t want = 0;
    for (const char *name : { "d3", "c4", "f5", "e6" }) want |= 1ULL << ParseSquare(name);
    EXPECT_EQ(LegalMoves(start.own, start.opp), want);
    EXPECT_EQ(Flips(start.own, start.opp, ParseSquare("f5")), 1ULL << ParseSquare("e5"));
    EXPECT_EQ(Flips(start.own, start.opp, ParseSquare("a1")), 0u);
    EXPECT_EQ(Flips(start.own, start.opp, ParseSquare("d4")), 0u);   // occupied
}

TEST(OthelloBitboard, LinesDoNotWrapAroundTheEdges)
{
    // Own disc on h1, opponent on a2: a line "east" from g1 would wrap onto row 2.
    const uint64_t own = 1ULL << ParseSquare("a2");
    const uint64_t opp = 1ULL << ParseSquare("h1");
    EXPECT_EQ(LegalMoves(own, opp), 0u);
    // A full row: a1 empty, b1..g1 opponent, h1 own flips six.
    uint64_t row = 0;
    for (int c = 1; c <= 6; ++c) row |= 1ULL << c;
    EXPECT_EQ(Flips(1ULL << 7, row, 0), row);
}

TEST(OthelloBitboard, PlayPassAndGameEnd)
{
    Position p = StartPosition();
    EXPECT_FALSE(Play(p, ParseSquare("a1")));
    EXPECT_TRUE(p.blackToMove);
    ASSERT_TRUE(Play(p, ParseSquare("f5")));
    EXPECT_FALSE(p.blackToMove);
    EXPECT_EQ(__builtin_popcountll(BlackDiscs(p)), 4);
    EXPECT_EQ(__builtin_popcountll(WhiteDiscs(p)), 1);
    Pass(p);
    EXPECT_TRUE(p.blackToMove);
    EXPECT_FALSE(IsOver(p));
    // One of the shortest finished games: black wipes white out in nine moves.
    Position q = StartPosition();
    for (const char *m : { "f5", "d6", "c5", "f4", "e3", "f6", "g5", "e6", "e7" }) {
        EXPECT_FALSE(IsOver(q)) << m;
        ASSERT_TRUE(Play(q, ParseSquare(m))) << m;
    }
    EXPECT_TRUE(IsOver(q));
    EXPECT_EQ(WhiteDiscs(q), 0u);
    EXPECT_EQ(DiscCount(q), 13);
}

TEST(OthelloBitboard, SquareNames)
{
    EXPECT_EQ(ParseSquare("a1"), 0);
    EXPECT_EQ(ParseSquare("H8"), 63);
    EXPECT_EQ(ParseSquare("f5"), 37);
    EXPECT_EQ(SquareName(37), "f5");
    for (const char *bad : { "", "i1", "a9", "a0", "f", "f55" }) EXPECT_EQ(ParseSquare(bad), -1) << bad;
}

}   // namespace
