// The book's deeper search against a plain minimax over the same leaves:
// pruning, the table's bounds and the move filter must not change a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "deep_search.h"
#include "othello_bitboard.h"
#include "pattern_weights.h"
#include "search_position.h"

namespace {

// Every move to the depth, no pruning, passes and finished games as the
// search values them.
int Minimax(const bitboard::Position &p, int depth)
{
    if (depth == 0) return deep::LeafValue(p);
    const uint64_t moves = bitboard::LegalMoves(p.own, p.opp);
    if (!moves) {
        bitboard::Position passed = p;
        bitboard::Pass(passed);
        if (!bitboard::LegalMoves(passed.own, passed.opp)) {
            const int d = __builtin_popcountll(p.own) - __builtin_popcountll(p.opp);
            return d > 0 ? 4000 + 10 * d : d < 0 ? -4000 + 10 * d : 0;
        }
        return -Minimax(passed, depth - 1);
    }
    int best = -(1 << 30);
    for (int s = 0; s < 64; s++) {
        if (!(moves >> s & 1)) continue;
        bitboard::Position child = p;
        bitboard::Play(child, s);
        best = std::max(best, -Minimax(child, depth - 1));
    }
    return best;
}

bitboard::Position After(const std::string &moves)
{
    bitboard::Position p = bitboard::StartPosition();
    for (size_t i = 0; i + 1 < moves.size(); i += 2) {
        if (!bitboard::LegalMoves(p.own, p.opp)) bitboard::Pass(p);
        EXPECT_TRUE(bitboard::Play(p, bitboard::ParseSquare(moves.substr(i, 2)))) << moves;
    }
    return p;
}

class DeepSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Random weights, so that the leaves differ from square to square.
        ASSERT_EQ(0, chdir(DEEP_SEARCH_RUNS));
        // The tests run as processes at once over one folder: each writes the
        // same weights beside the file and renames them over it, so that none
        // reads another's file half-written.
        const std::string mine = "hyoka.dat." + std::to_string(getpid());
        std::ofstream weights(mine);
        srand(7);
        for (int i = 0; i < EVALUATION_WEIGHT_COUNT; i++) weights << i << " " << (rand() % 61 - 30) << " 50\n";
        weights.close();
        ASSERT_EQ(0, std::rename(mine.c_str(), "hyoka.dat"));
        PrepareSearchTool();
    }
};

// Openings, and lines where the game can end within the depth searched.
const char *const POSITIONS[] = {
    "f5d6c3d3c4",
    "f5f6e6f4e3c5c4d3",
    "f5d6c5f4e3c6d3f6e6d7g3c4b4c3",
    "f5d6c5f4e3f6g5",
};

TEST_F(DeepSearchTest, SearchAndMoveValuesEqualPlainMinimax)
{
    for (const char *moves : POSITIONS) {
        const bitboard::Position p = After(moves);
        for (int depth = 1; depth <= 4; depth++) {
            const int expected = Minimax(p, depth);
            EXPECT_EQ(expected, deep::Search(p, depth)) << moves << " depth " << depth;
            const std::vector<deep::MoveValue> values = deep::ValueMoves(p, depth);
            ASSERT_FALSE(values.empty());
            EXPECT_EQ(expected, values.front().value) << moves << " depth " << depth;
            for (const deep::MoveValue &v : values) {
                bitboard::Position child = p;
                bitboard::Play(child, v.square);
                EXPECT_EQ(-Minimax(child, depth - 1), v.value) << moves << " " << bitboard::SquareName(v.square);
            }
            const deep::MoveValue best = deep::BestMove(p, depth);
            EXPECT_EQ(expected, best.value) << moves << " depth " << depth;
        }
    }
}

TEST_F(DeepSearchTest, MovesNearBestAreThoseWithinTheMargin)
{
    for (const char *moves : POSITIONS) {
        const bitboard::Position p = After(moves);
        const std::vector<deep::MoveValue> values = deep::ValueMoves(p, 3);
        for (int margin : { 0, 15, 60 }) {
            std::vector<int> expected;
            for (const deep::MoveValue &v : values) {
                if (v.value >= values.front().value - margin) expected.push_back(v.square);
            }
            std::vector<int> near = deep::MovesNearBest(p, 3, margin);
            ASSERT_FALSE(near.empty());
            EXPECT_EQ(values.front().value, [&] {
                for (const deep::MoveValue &v : values)
                    if (v.square == near.front()) return v.value;
                return -1;
            }()) << moves;
            std::sort(expected.begin(), expected.end());
            std::sort(near.begin(), near.end());
            EXPECT_EQ(expected, near) << moves << " margin " << margin;
        }
    }
}

TEST_F(DeepSearchTest, LeafValueTurnsWithTheSideToMove)
{
    bitboard::Position p = After("f5d6c3d3c4");
    const int black = deep::LeafValue(p);
    std::swap(p.own, p.opp);
    p.blackToMove = !p.blackToMove;
    EXPECT_EQ(-black, deep::LeafValue(p));
}

TEST_F(DeepSearchTest, AFinishedGameOutranksEveryLeaf)
{
    // Black wipes white out with e7; one ply deeper the game is over and
    // valued by its 13 discs, above the leaf evaluation's wipe-out value.
    const bitboard::Position p = After("f5d6c5f4e3f6g5e6");
    const int leafOnly = deep::Search(p, 1);
    EXPECT_EQ(Minimax(p, 1), leafOnly);
    const deep::MoveValue best = deep::BestMove(p, 2);
    EXPECT_EQ("e7", bitboard::SquareName(best.square));
    EXPECT_EQ(4000 + 10 * 13, best.value);
    EXPECT_GT(best.value, leafOnly);
}

}   // namespace
