// The exact solver against plain game-tree searches written from the rules
// alone: full minimax where the tree is small, plain alpha-beta (no move
// order, no table) where the solver's table and ordering come into play.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "exact_solver.h"
#include "othello_bitboard.h"

namespace {

using namespace bitboard;

int Discs(uint64_t b) { return __builtin_popcountll(b); }

// Side to move minus the other side at the end of the game.
int Minimax(const Position &p)
{
    uint64_t moves = LegalMoves(p.own, p.opp);
    if (moves == 0) {
        if (LegalMoves(p.opp, p.own) == 0) return Discs(p.own) - Discs(p.opp);
        Position q = p;
        Pass(q);
        return -Minimax(q);
    }
    int best = -1000;
    for (; moves; moves &= moves - 1) {
        Position q = p;
        Play(q, __builtin_ctzll(moves));
        best = std::max(best, -Minimax(q));
    }
    return best;
}

int AlphaBeta(const Position &p, int alpha, int beta)
{
    uint64_t moves = LegalMoves(p.own, p.opp);
    if (moves == 0) {
        if (LegalMoves(p.opp, p.own) == 0) return Discs(p.own) - Discs(p.opp);
        Position q = p;
        Pass(q);
        return -AlphaBeta(q, -beta, -alpha);
    }
    for (; moves; moves &= moves - 1) {
        Position q = p;
        Play(q, __builtin_ctzll(moves));
        alpha = std::max(alpha, -AlphaBeta(q, -beta, -alpha));
        if (alpha >= beta) break;
    }
    return alpha;
}

// Seeded random play from the start until `empties` squares are left (or the
// game ends earlier, which gives finished and wiped-out positions too).
Position RandomPosition(std::mt19937 &rng, int empties)
{
    Position p = StartPosition();
    while (64 - DiscCount(p) > empties && !IsOver(p)) {
        uint64_t moves = LegalMoves(p.own, p.opp);
        if (moves == 0) {
            Pass(p);
            continue;
        }
        std::vector<int> list;
        for (; moves; moves &= moves - 1) list.push_back(__builtin_ctzll(moves));
        Play(p, list[rng() % list.size()]);
    }
    return p;
}

TEST(ExactSolver, AgreesWithFullMinimaxOnSmallPositions)
{
    std::mt19937 rng(12);
    int withPass = 0;
    for (int empties = 1; empties <= 9; ++empties) {
        for (int i = 0; i < 24; ++i) {
            const Position p = RandomPosition(rng, empties);
            if (!IsOver(p) && LegalMoves(p.own, p.opp) == 0) ++withPass;
            ASSERT_EQ(solver::SolveExact(p.own, p.opp), Minimax(p)) << empties << " empties, case " << i;
        }
    }
    EXPECT_GT(withPass, 0);   // the pass paths were exercised
}

TEST(ExactSolver, AgreesWithPlainAlphaBetaWhereTheTableAndOrderingWork)
{
    std::mt19937 rng(34);
    for (int empties : { 11, 12, 12, 13 }) {
        const Position p = RandomPosition(rng, empties);
        ASSERT_EQ(solver::SolveExact(p.own, p.opp), AlphaBeta(p, -64, 64)) << empties;
    }
}

TEST(ExactSolver, FinishedPositionsAndTheBlackView)
{
    // Black owns all but h8, which neither side can take: over, one square empty.
    const uint64_t black = ~0ULL & ~(1ULL << 63);
    EXPECT_EQ(solver::SolveExact(black, 0), 63);
    EXPECT_EQ(solver::SolveExact(0, black), -63);
    // Black wipes white out in nine moves; white is to move and the value is
    // still black minus white.
    Position p = StartPosition();
    for (const char *m : { "f5", "d6", "c5", "f4", "e3", "f6", "g5", "e6", "e7" }) ASSERT_TRUE(Play(p, ParseSquare(m)));
    ASSERT_FALSE(p.blackToMove);
    EXPECT_EQ(solver::SolveBlackMinusWhite(p), 13);
    // One move from the end, black to move and white to move.
    std::mt19937 rng(78);
    for (int i = 0; i < 10; ++i) {
        const Position q = RandomPosition(rng, 3);
        const int sideToMove = Minimax(q);
        EXPECT_EQ(solver::SolveBlackMinusWhite(q), q.blackToMove ? sideToMove : -sideToMove);
    }
}

}   // namespace
