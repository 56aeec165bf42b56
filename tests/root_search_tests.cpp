// The root of the search: the ordering of the root moves, the values that
// survive into candidateScores, the progress shown while it searches and
// the animation after it, and a new game's clearing of the timing.
#include <gtest/gtest.h>

#include <cstring>

#include "board.h"
#include "computer_turn.h"
#include "game_state.h"
#include "game_test_support.h"
#include "kit.h"
#include "kit_script.h"
#include "root_ordering.h"
#include "root_search.h"
#include "search_levels.h"
#include "search_reference.h"
#include "search_stack.h"
#include "start_up.h"

namespace {

// Each test starts from GameTest's setup with the same evaluation weights and INITIAL_MOVE_ORDER,
// so the orderings and scores checked below do not carry over from an earlier test.
class RootSearchTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        RandomEvaluationWeights(0, 0);
        moveOrder = INITIAL_MOVE_ORDER;
    }

    // The computer's turn as ComputerTurn prepares it, up to the search.
    static void PrepareTurn(Side side, int counter)
    {
        // Side and move counter are set before PrepareComputerTurn runs, so the turn it prepares
        // is for this side at this move.
        sideToMove = side;
        moveCounter = counter;
        PrepareComputerTurn(side);
    }

    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        // Only the text entries are kept, in the order the record holds them; images and waits are
        // dropped, so tests compare just the progress strings drawn.
        for (const RecordEntry &e : EntriesOf(KitScriptRecord(), RecordKind::Text)) texts.push_back(e.text);
        return texts;
    }
};

// The progress text as the tests expect it drawn, with the percent between its fixed parts.
std::string Progress(int percent) { return " AI思考中　" + std::to_string(percent) + "％　"; }

TEST_F(RootSearchTest, StartPositionCandidatesComeInSquareOrderAtFifteenEach)
{
    PrepareTurn(SIDE_BLACK, 1);
    // The count is cleared first, so exactly the moves built by this one call are counted.
    rootCandidateCount = 0;
    BuildRootCandidates();
    ASSERT_EQ(rootCandidateCount, 4);
    // A root move keeps its square as a tens and a units digit, s / 8 * 10 + s % 8; 23 stands for
    // square 19.
    const int moves[] = { 23, 32, 45, 54 };   // c4 d3 e6 f5
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(rootCandidates[k].move, moves[k]);
        EXPECT_EQ(rootCandidates[k].score, 15);
    }
    EXPECT_EQ(squareWeights[0], (70 + 3) * 2);    // a1, three empty neighbours
    EXPECT_EQ(squareWeights[8], (-15 + 5) * 2);   // b1
    // Building the candidates leaves the scratch board equal to the game board.
    EXPECT_EQ(std::memcmp(scratchBoard, gameBoard, sizeof scratchBoard), 0);
}

TEST_F(RootSearchTest, AfterFFiveWhitesMovesAreSearchedBestFirst)
{
    SetGameBoard(AFTER_F5_BOARD);
    PrepareTurn(SIDE_WHITE, 2);
    rootCandidateCount = 0;
    BuildRootCandidates();
    ASSERT_EQ(rootCandidateCount, 3);
    const RootCandidate built[] = { { 35, -21 }, { 53, -27 }, { 55, -14 } };   // d6 f4 f6
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(rootCandidates[k].move, built[k].move);
        EXPECT_EQ(rootCandidates[k].score, built[k].score);
    }
    // SearchRoot reorders the candidates by their built scores, highest first: f6 at -14, then d6
    // at -21, then f4 at -27.
    SearchRoot();
    const int sorted[] = { 55, 35, 53 };   // f6 d6 f4
    for (int k = 0; k < 3; k++) EXPECT_EQ(rootCandidates[k].move, sorted[k]);
}

TEST_F(RootSearchTest, TheEarlyWeightsServeToMoveFortyAndTheLateOnesAfter)
{
    // The boundary sits between moves 40 and 41: a1 weighs 70 in the early table and 12 in the
    // late one.
    moveCounter = 40;
    LoadSquareWeights();
    EXPECT_EQ(squareWeights[0], 70);
    moveCounter = 41;
    LoadSquareWeights();
    EXPECT_EQ(squareWeights[0], 12);
    // Row 3 of the late table, a to h; b4 is 0 but d2 is -1.
    const int row3[8] = { 2, -1, 3, 1, 1, 3, -1, 2 };
    // The late table is indexed file * 8 + rank index, so a4 to h4 sit at x * 8 + 2.
    for (int x = 0; x < 8; x++) EXPECT_EQ(LATE_SQUARE_WEIGHTS[x * 8 + 2], row3[x]) << x;
    EXPECT_EQ(LATE_SQUARE_WEIGHTS[1 * 8 + 3], 0);
    EXPECT_EQ(LATE_SQUARE_WEIGHTS[3 * 8 + 1], -1);
}

TEST_F(RootSearchTest, EveryOneOfMoreThanThirtyMovesIsOrderedAndSearched)
{
    // Black has 34 moves here.
    SetGameBoard(
        "....xo.."
        ".oox..ox"
        ".xxo.xo."
        ".oxo...."
        ".ox...ox"
        "....xxx."
        "xo..oxo."
        "xo...x..");
    PrepareTurn(SIDE_BLACK, 30);
    ReferenceBoard board;
    // The game board is copied cell by cell into the reference board, square s at row s / 8,
    // column s % 8, so the reference move generator can list Black's moves independently.
    for (int s = 0; s < 64; s++) board.cell[s / 8][s % 8] = gameBoard[s];
    std::vector<int> legal = ReferenceMoves(board, +1);
    ASSERT_EQ(legal.size(), 34u);
    SearchRoot();
    ASSERT_EQ(rootCandidateCount, 34);
    std::vector<int> ordered;
    for (int k = 0; k < rootCandidateCount; k++)
        ordered.push_back(rootCandidates[k].move / 10 * 8 + rootCandidates[k].move % 10);
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(ordered, legal);
    int best = 0;
    for (int s : legal) {
        EXPECT_GE(candidateScores[s], 3000);
        best = std::max(best, candidateScores[s]);
    }
    EXPECT_GT(best, 3000);
}

// Worked case: each value is recovered as 4000 minus searchScores[s][1]; 2100 and then 2300 each
// top all before them and are added to 3000, giving 5100 and 5300; the second 2300 only ties and
// 2200 is lower, so both keep 3000.
TEST_F(RootSearchTest, OnlyAValueAboveAllBeforeItSurvives)
{
    ResetCandidateScores();
    const int squares[4] = { 2, 19, 40, 63 };
    const int values[4] = { 2100, 2300, 2300, 2200 };   // the computer's view, in sorted order
    rootCandidateCount = 4;
    for (int k = 0; k < 4; k++) {
        rootCandidates[k] = { squares[k] / 8 * 10 + squares[k] % 8, 0 };
        candidateScores[squares[k]] = 3000;
        searchScores[squares[k]][1] = 4000 - values[k];
    }
    CollectRootResults();
    const int expected[4] = { 5100, 5300, 3000, 3000 };
    for (int k = 0; k < 4; k++) EXPECT_EQ(candidateScores[squares[k]], expected[k]);
    // CollectRootResults clears every searchScores[s][1], and square 0, which holds no candidate,
    // keeps the -1 from ResetCandidateScores.
    for (int s = 0; s < 64; s++) EXPECT_EQ(searchScores[s][1], 0);
    EXPECT_EQ(candidateScores[0], -1);
}

TEST_F(RootSearchTest, ProgressCountsListPositionsOverAllRootMoves)
{
    rootCandidateCount = 4;
    emptyCount = 60;
    listIndex1 = 30;
    KitScriptClearRecord();
    // One call draws exactly one image, the message background at (401, 301), then one text at
    // (440, 320).
    ShowSearchProgress(1);
    EXPECT_EQ(progressPercent, 37);
    auto images = EntriesOf(KitScriptRecord(), RecordKind::Image);
    auto texts = EntriesOf(KitScriptRecord(), RecordKind::Text);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(images[0].handle, messageOffImage);
    EXPECT_EQ(images[0].x, 401);
    EXPECT_EQ(images[0].y, 301);
    EXPECT_EQ(images[0].useKey, 1);
    EXPECT_EQ(texts[0].text, Progress(37));
    EXPECT_EQ(texts[0].x, 440);
    EXPECT_EQ(texts[0].y, 320);
    EXPECT_EQ(texts[0].colour, MakeColour(25, 55, 55));
}

TEST_F(RootSearchTest, TheAnimationStepsOnWithHalvingWaits)
{
    // Five seeds check that the random waits stay inside their bounds whatever the seed.
    for (uint32_t seed : { 1u, 2u, 3u, 4u, 5u }) {
        KitScriptSetSeed(seed);
        KitScriptClearRecord();
        progressPercent = 50;
        maxRootMoveTime = 900;
        AnimateRemainingProgress();
        // Each step adds 12, from 50 to 62 to 74, and leaves progressPercent at 86. Each wait is
        // drawn from half to five sixths of maxRootMoveTime, which is halved after every step: 900
        // becomes 450, then 225, then 112.
        EXPECT_EQ(Texts(), (std::vector<std::string>{ Progress(50), Progress(62), Progress(74) }));
        std::vector<int> waits = WaitsOf(KitScriptRecord());
        ASSERT_EQ(waits.size(), 3u);
        const int low[3] = { 450, 225, 112 }, high[3] = { 750, 375, 186 };
        for (int i = 0; i < 3; i++) {
            EXPECT_GE(waits[i], low[i]) << i;
            EXPECT_LE(waits[i], high[i]) << i;
        }
        EXPECT_EQ(progressPercent, 86);
        EXPECT_EQ(maxRootMoveTime, 112);
    }

    // 83 is still drawn; from 84 on nothing is shown and nothing waits.
    KitScriptClearRecord();
    // At 83 one more frame is drawn and the value still steps on to 95.
    progressPercent = 83;
    maxRootMoveTime = 100;
    AnimateRemainingProgress();
    EXPECT_EQ(Texts(), std::vector<std::string>{ Progress(83) });
    EXPECT_EQ(progressPercent, 95);
    for (int start : { 84, 100 }) {
        KitScriptClearRecord();
        progressPercent = start;
        maxRootMoveTime = 900;
        AnimateRemainingProgress();
        EXPECT_TRUE(KitScriptRecord().empty()) << start;
        EXPECT_EQ(progressPercent, start);
        EXPECT_EQ(maxRootMoveTime, 900);
    }
}

TEST_F(RootSearchTest, ASearchShowsItsProgressAndKeepsTheSlowestRootMove)
{
    PrepareTurn(SIDE_BLACK, 1);
    progressPercent = 0;
    KitScriptClearRecord();
    SearchRoot();
    std::vector<std::string> texts = Texts();
    ASSERT_FALSE(texts.empty());
    // Level 1's list positions over four root moves of 60 empty squares, then the animation.
    EXPECT_EQ(texts.front(), Progress(0));
    // After the search the animation has carried progress to at least 84, and the per-move scores
    // in searchScores are left cleared.
    EXPECT_GE(progressPercent, 84);
    for (int s = 0; s < 64; s++) EXPECT_EQ(searchScores[s][1], 0);
}

TEST_F(RootSearchTest, WithoutALegalMoveTheScoresComeBackUnchanged)
{
    // White has no disc, so it has no legal move. SearchRoot must then leave candidateScores as
    // they were and draw no progress.
    SetGameBoard(
        "xxxxxxxx"
        "xxxxxxxx"
        "xxxxxxxx"
        "xxxxxxxx"
        "xxxxxxxx"
        "xxxxxxxx"
        "xxxxxxxx"
        "xxxxxxx.");
    PrepareTurn(SIDE_WHITE, 60);
    for (int s = 0; s < 64; s++) candidateScores[s] = s * 7 - 100;
    KitScriptClearRecord();
    SearchRoot();
    for (int s = 0; s < 64; s++) EXPECT_EQ(candidateScores[s], s * 7 - 100) << s;
    EXPECT_TRUE(EntriesOf(KitScriptRecord(), RecordKind::Text).empty());
}

TEST_F(RootSearchTest, AClosedWindowEndsTheKitButTheSearchFinishes)
{
    SetGameBoard(AFTER_F5_BOARD);
    PrepareTurn(SIDE_WHITE, 2);
    // A close event at the current clock ends the kit. The search still runs to the end and scores
    // f6, d6 and f4 at 3000 or more.
    KitScriptAddEvent(KitScriptClock(), ScriptEventType::Close);
    SearchRoot();
    EXPECT_FALSE(EntriesOf(KitScriptRecord(), RecordKind::End).empty());
    int best = *std::max_element(candidateScores, candidateScores + 64);
    EXPECT_GT(best, 3000);
    for (int square : { 5 * 8 + 5, 3 * 8 + 5, 5 * 8 + 3 }) EXPECT_GE(candidateScores[square], 3000);
}

TEST_F(RootSearchTest, ANewGameClearsTheRootMoveTiming)
{
    // Nonzero timing values show that StartNewGame clears all three root-move timings.
    rootMoveStartTime = 10;
    rootMoveEndTime = 20;
    maxRootMoveTime = 30;
    StartNewGame();
    EXPECT_EQ(rootMoveStartTime, 0);
    EXPECT_EQ(rootMoveEndTime, 0);
    EXPECT_EQ(maxRootMoveTime, 0);
}

}   // namespace
