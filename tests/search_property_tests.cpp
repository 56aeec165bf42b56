// The whole search on many seeded random positions, held against plain
// references: eight plies of negamax below 48 discs, an exact solver of the
// game's end from 48 discs on; and the end-game store and the solver of the
// last empty squares against the levels' own values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board.h"
#include "computer_turn.h"
#include "end_game_store.h"
#include "last_empties.h"
#include "pattern_weights.h"
#include "search_position.h"
#include "search_reference.h"

namespace {

// The references search far more slowly than the engine: fewer positions
// keep the sanitised build's run short.
#ifdef __SANITIZE_ADDRESS__
constexpr unsigned POSITIONS = 4;
#else
constexpr unsigned POSITIONS = 12;
#endif

struct Case {
    ReferenceBoard board;
    int colour = 1;
    SearchResult result;
};

// A random position with the given discs, searched as the computer's turn.
bool SearchedCase(unsigned seed, int discs, Case &c)
{
    int counter = 1;
    if (!ReferencePositionAt(seed, discs, c.board, c.colour, counter)) return false;
    WrittenPosition position;
    position.cells = WrittenCells(c.board);
    position.side = c.colour > 0 ? SIDE_BLACK : SIDE_WHITE;
    position.moveCounter = counter;
    c.result = SearchPosition(position);
    return true;
}

int BestScore(const SearchResult &r) { return *std::max_element(r.scores, r.scores + 64); }

int ChosenSquare(const SearchResult &r) { return (r.chosen[0] - 'a') * 8 + (r.chosen[1] - '1'); }

// Legal squares keep their 3000 and gain what the search found; the others stay -1.
void ExpectScoresOnLegalSquaresOnly(const Case &c)
{
    std::vector<int> moves = ReferenceMoves(c.board, c.colour);
    for (int s = 0; s < 64; s++) {
        bool legal = std::find(moves.begin(), moves.end(), s) != moves.end();
        if (legal) {
            EXPECT_GE(c.result.scores[s], 3000) << s;
        } else {
            EXPECT_EQ(c.result.scores[s], -1) << s;
        }
    }
}

class SearchPropertyTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        RandomEvaluationWeights(0, 0);
        endGameStoreOn = true;
        lastEmptiesSolverOn = true;
    }
};

// The same position searched with the store and the solver as given.
SearchResult SearchedWith(const Case &c, bool store, bool solver)
{
    endGameStoreOn = store;
    lastEmptiesSolverOn = solver;
    WrittenPosition position;
    position.cells = WrittenCells(c.board);
    position.side = c.colour > 0 ? SIDE_BLACK : SIDE_WHITE;
    position.moveCounter = 40;
    return SearchPosition(position);
}

void ExpectSameResults(const SearchResult &a, const SearchResult &b, const std::string &where)
{
    EXPECT_EQ(a.chosen, b.chosen) << where;
    for (int s = 0; s < 64; s++) EXPECT_EQ(a.scores[s], b.scores[s]) << where << " square " << s;
}

// The eight-ply reference is the slowest: each seed a test of its own, so
// that ctest spreads them over the cores.
class EightPlyTest : public SearchPropertyTest, public ::testing::WithParamInterface<unsigned> {};

int EightPlyDiscs(unsigned seed) { return 8 + (int)(seed * 13 % 40); }   // 8 to 47

TEST_P(EightPlyTest, BelowFortyEightDiscsTheBestScoreIsTheEightPlyValue)
{
    const unsigned seed = GetParam();
    RandomEvaluationWeights(seed, 15);
    const int discs = EightPlyDiscs(seed);
    Case c;
    ASSERT_TRUE(SearchedCase(seed, discs, c)) << "seed " << seed << " reaches no position of " << discs << " discs";
    EXPECT_EQ(BestScore(c.result) - 3000, ReferenceEightPlyValue(c.board, c.colour))
        << "seed " << seed << " discs " << discs << "\n"
        << ReferencePicture(c.board);
    EXPECT_EQ(c.result.scores[ChosenSquare(c.result)], BestScore(c.result));
    ExpectScoresOnLegalSquaresOnly(c);
}

#ifdef __SANITIZE_ADDRESS__
// Positions of both weight sets (before and after move 40) that the
// reference searches in seconds, not minutes.
const unsigned EIGHT_PLY_SEEDS[] = { 1, 3, 4, 6 };
#else
const unsigned EIGHT_PLY_SEEDS[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
#endif

INSTANTIATE_TEST_SUITE_P(SearchPropertyTest, EightPlyTest, ::testing::ValuesIn(EIGHT_PLY_SEEDS),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return "seed_" + std::to_string(info.param);
                         });

// Between them the eight-ply positions give the computer both colours.
TEST_F(SearchPropertyTest, TheEightPlyPositionsHaveEachSideToMove)
{
    int roots[2] = { 0, 0 };
    for (unsigned seed : EIGHT_PLY_SEEDS) {
        ReferenceBoard board;
        int colour = 1, counter = 1;
        ASSERT_TRUE(ReferencePositionAt(seed, EightPlyDiscs(seed), board, colour, counter)) << seed;
        roots[colour > 0 ? 0 : 1]++;
    }
    EXPECT_GT(roots[0], 0);
    EXPECT_GT(roots[1], 0);
}

TEST_F(SearchPropertyTest, FromFiftyTwoDiscsTheChosenMoveIsAnExactBest)
{
    int roots[2] = { 0, 0 };
    for (unsigned seed = 1; seed <= 4 * POSITIONS; seed++) {
        int discs = 52 + (int)(seed % 7);   // 52 to 58
        Case c;
        if (!SearchedCase(seed, discs, c)) continue;
        roots[c.colour > 0 ? 0 : 1]++;
        auto values = ReferenceSolveMoves(c.board, c.colour);
        int best = -65, chosen = -100;
        for (auto [square, value] : values) {
            best = std::max(best, value);
            if (square == ChosenSquare(c.result)) chosen = value;
        }
        EXPECT_EQ(chosen, best) << "seed " << seed << " discs " << discs << "\n" << ReferencePicture(c.board);
        // Ten per disc of difference about the even 2000, from the computer's view.
        EXPECT_EQ(BestScore(c.result) - 3000, 2000 + 10 * best);
        ExpectScoresOnLegalSquaresOnly(c);
    }
    EXPECT_GT(roots[0], 0);
    EXPECT_GT(roots[1], 0);
}

// Each seed a test of its own, as the exact references take long.
class WinTakenTest : public SearchPropertyTest, public ::testing::WithParamInterface<unsigned> {};

int WinDiscs(unsigned seed) { return 48 + (int)(seed % 4); }   // 48 to 51

TEST_P(WinTakenTest, FromFortyEightToFiftyOneDiscsAWinIsTakenWheneverOneExists)
{
    const unsigned seed = GetParam();
    const int discs = WinDiscs(seed);
    Case c;
    ASSERT_TRUE(SearchedCase(seed, discs, c)) << "seed " << seed << " reaches no position of " << discs << " discs";
    int bestOutcome = -1, chosenOutcome = -2;
    const int chosen = ChosenSquare(c.result);
    for (int s : ReferenceMoves(c.board, c.colour)) {
        ReferenceBoard child = c.board;
        ReferencePlay(child, s / 8, s % 8, c.colour);
        const int outcome = -ReferenceOutcome(child, -c.colour);
        bestOutcome = std::max(bestOutcome, outcome);
        if (s == chosen) chosenOutcome = outcome;
    }
    if (bestOutcome == 1) {
        EXPECT_EQ(chosenOutcome, 1) << "seed " << seed << " discs " << discs << "\n" << ReferencePicture(c.board);
    } else {
        EXPECT_NE(chosenOutcome, -2) << "the chosen square is a legal move";
    }
    // Win, draw or loss: 3900, 2000 or 100 from the computer's view.
    EXPECT_EQ(BestScore(c.result) - 3000, bestOutcome > 0 ? 3900 : bestOutcome == 0 ? 2000 : 100);
    ExpectScoresOnLegalSquaresOnly(c);
}

INSTANTIATE_TEST_SUITE_P(SearchPropertyTest, WinTakenTest, ::testing::Range(1u, POSITIONS + 1),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return "seed_" + std::to_string(info.param);
                         });

// Between them those positions hold a win for the side to move and a draw or loss.
TEST_F(SearchPropertyTest, TheWinPositionsHoldAWinAndANonWin)
{
    int wins = 0, notWins = 0;
    for (unsigned seed = 1; seed <= POSITIONS; seed++) {
        ReferenceBoard board;
        int colour = 1, counter = 1;
        ASSERT_TRUE(ReferencePositionAt(seed, WinDiscs(seed), board, colour, counter)) << seed;
        (ReferenceOutcome(board, colour) == 1 ? wins : notWins)++;
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(notWins, 0);
}

// From 48 discs the full-width levels meet boards with five or more empty
// squares, which come again by other orders of moves and are taken from the
// store: every candidate score stays the levels' own.
TEST_F(SearchPropertyTest, TheStoreChangesNoCandidateScore)
{
    int hitPositions = 0, roots[2] = { 0, 0 };
    for (unsigned seed = 1; seed <= POSITIONS; seed++) {
        Case c;
        int counter;
        if (!ReferencePositionAt(seed, 48, c.board, c.colour, counter)) continue;
        if (seed % 2 == 0) {
            // The same game with the colours exchanged, so that both sides are the computer's.
            for (auto &column : c.board.cell)
                for (int &cell : column) cell = -cell;
            c.colour = -c.colour;
        }
        roots[c.colour > 0 ? 0 : 1]++;
        SearchResult without = SearchedWith(c, false, true);
        SearchResult with = SearchedWith(c, true, true);
        EXPECT_EQ(without.storeProbes, 0u);
        std::string where = "seed " + std::to_string(seed) + "\n" + ReferencePicture(c.board);
        ExpectSameResults(with, without, where);
        if (with.storeHits > 0) {
            hitPositions++;
            EXPECT_LT(with.nodes, without.nodes) << where;
        }
    }
    EXPECT_GE(hitPositions, (int)POSITIONS / 2);
    EXPECT_GT(roots[0], 0);
    EXPECT_GT(roots[1], 0);
}

// Win, draw or loss up to 51 discs, the difference from 52: the solver
// gives every full-width board the value the levels below it give.
TEST_F(SearchPropertyTest, TheLastEmptiesSolverChangesNoCandidateScore)
{
    int roots[2] = { 0, 0 }, counts[2] = { 0, 0 };
    double levelNodes = 0, solvedNodes = 0;
    for (unsigned seed = 1; seed <= POSITIONS; seed++) {
        int discs = 50 + (int)(seed % 4);   // 50 to 53
        Case c;
        int counter;
        if (!ReferencePositionAt(seed + 100, discs, c.board, c.colour, counter)) continue;
        roots[c.colour > 0 ? 0 : 1]++;
        counts[discs > 51 ? 1 : 0]++;
        SearchResult levels = SearchedWith(c, false, false);
        SearchResult solved = SearchedWith(c, false, true);
        std::string where =
            "seed " + std::to_string(seed) + " discs " + std::to_string(discs) + "\n" + ReferencePicture(c.board);
        ExpectSameResults(solved, levels, where);
        // The solver counts the boards it plays, fewer than the levels make.
        EXPECT_LE(solved.nodes, levels.nodes) << where;
        levelNodes += levels.nodes;
        solvedNodes += solved.nodes;
    }
    EXPECT_LT(solvedNodes, levelNodes);
    EXPECT_GT(roots[0], 0);
    EXPECT_GT(roots[1], 0);
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);
}

}   // namespace
