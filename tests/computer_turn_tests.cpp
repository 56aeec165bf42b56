// The computer's turn: the candidate table at each stage, the choice among
// equal scores, the way the move is chosen by the number of discs, the move
// order kept for the search, and a person against the computer with take-backs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board.h"
#include "computer_turn.h"
#include "game_state.h"
#include "kit.h"
#include "kit_script.h"
#include "opening_book.h"
#include "opponent_test_support.h"
#include "start_up.h"
#include "turn_loop.h"

namespace {

class ComputerTurnTest : public OpponentTest {};

int Square(int column, int row) { return column * 8 + row; }   // both 0..7
const int C4 = Square(2, 3), D3 = Square(3, 2), E6 = Square(4, 5), F5 = Square(5, 4);

TEST_F(ComputerTurnTest, InitialMoveOrderIsTheCornersFirstTable)
{
    const int x[61] = { 0, 7, 0, 7, 2, 5, 2, 5, 0, 0, 7, 7, 2, 5, 2, 5, 0, 0, 7, 7, 3, 4, 3, 4, 1, 1, 2, 2, 5, 5, 6,
                        6, 2, 2, 5, 5, 3, 4, 3, 4, 1, 1, 6, 6, 3, 4, 3, 4, 0, 0, 1, 1, 6, 6, 7, 7, 1, 1, 6, 6, 4 };
    const int y[61] = { 0, 0, 7, 7, 0, 0, 7, 7, 2, 5, 2, 5, 2, 2, 5, 5, 3, 4, 3, 4, 0, 0, 7, 7, 2, 5, 1, 6, 1, 6, 2,
                        5, 3, 4, 3, 4, 2, 2, 5, 5, 3, 4, 3, 4, 1, 1, 6, 6, 1, 6, 0, 7, 0, 7, 1, 6, 1, 6, 1, 6, 4 };
    for (int i = 0; i < 61; i++) {
        EXPECT_EQ(INITIAL_MOVE_ORDER.x[i], x[i]) << i;
        EXPECT_EQ(INITIAL_MOVE_ORDER.y[i], y[i]) << i;
    }
    // A new game starts from it.
    moveOrder = MoveOrder();
    moveHistory.words[2] = 99;
    StartNewGame();
    EXPECT_TRUE(std::equal(x, x + 61, moveOrder.x));
    EXPECT_TRUE(std::equal(y, y + 61, moveOrder.y));
    for (int w = 0; w < 6; w++) EXPECT_EQ(moveHistory.words[w], 0);
}

TEST_F(ComputerTurnTest, CandidateTableAtEachStage)
{
    candidateScores[7] = 55;
    ResetCandidateScores();
    for (int score : candidateScores) EXPECT_EQ(score, -1);

    SeedLegalCandidates(SIDE_BLACK);
    for (int cell = 0; cell < 64; cell++) {
        bool legal = cell == C4 || cell == D3 || cell == E6 || cell == F5;
        EXPECT_EQ(candidateScores[cell], legal ? 3000 : -1) << cell;
    }

    // The random bonus goes to the positive entries only, one draw each in board order.
    candidateScores[0] = 0;
    KitScriptSetSeed(3);
    int draws[4];
    for (int &d : draws) d = RandomUpTo(12);
    KitScriptSetSeed(3);
    AddRandomBonus();
    EXPECT_EQ(candidateScores[C4], 3000 + draws[0]);
    EXPECT_EQ(candidateScores[D3], 3000 + draws[1]);
    EXPECT_EQ(candidateScores[E6], 3000 + draws[2]);
    EXPECT_EQ(candidateScores[F5], 3000 + draws[3]);
    EXPECT_EQ(candidateScores[0], 0);
    EXPECT_EQ(candidateScores[1], -1);
}

TEST_F(ComputerTurnTest, TheGreatestScoreWinsAndTiesGoToTheEarliestSquare)
{
    const struct {
        const char *name;
        std::vector<std::pair<int, int>> scores;   // square, score; the rest -1
        int move;
    } cases[] = {
        { "one", { { F5, 3000 } }, 65 },
        { "greatest", { { C4, 3000 }, { F5, 3005 } }, 65 },
        { "tie: c4 before d3 before e6 before f5", { { F5, 3012 }, { E6, 3012 }, { D3, 3012 }, { C4, 3012 } }, 34 },
        { "tie: a2 before b1", { { Square(1, 0), 3000 }, { Square(0, 1), 3000 } }, 12 },
        { "book square among zeros", { { Square(0, 0), 0 }, { Square(7, 7), 2000 } }, 88 },
        { "h8 alone", { { Square(7, 7), 3000 } }, 88 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetCandidateScores();
        for (auto [square, score] : c.scores) candidateScores[square] = score;
        chosenMove = 0;
        PickBestCandidate();
        EXPECT_EQ(chosenMove, c.move);
    }
}

TEST_F(ComputerTurnTest, FirstMoveAsBlackIsARandomOneOfTheFour)
{
    std::set<int> played;
    for (uint32_t seed = 0; seed < 30; seed++) {
        SCOPED_TRACE(seed);
        OpponentTest::SetUp();
        KitScriptSetSeed(seed);
        int bonus[4];
        for (int &b : bonus) b = RandomUpTo(12);
        KitScriptSetSeed(seed);
        ComputerTurn();

        const int squares[4] = { C4, D3, E6, F5 };
        int best = 0;
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(candidateScores[squares[i]], 3000 + bonus[i]);
            if (bonus[i] > bonus[best]) best = i;
        }
        const int codes[4] = { 34, 43, 56, 65 };
        EXPECT_EQ(chosenMove, codes[best]);
        played.insert(chosenMove);
        EXPECT_EQ(gameBoard[squares[best]], CELL_BLACK_STAR) << "played through PlayMove";
        EXPECT_EQ(moveHistory.words[0], 65);
        EXPECT_NE(bookSymmetry, SYMMETRY_UNSET);
        EXPECT_EQ(discCount, 4);
        EXPECT_EQ(emptyCount, 60);
        const std::vector<RecordEntry> texts = EntriesOf(KitScriptRecord(), RecordKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, " AI思考中　0％　");
        EXPECT_EQ(texts[0].x, 440);
        EXPECT_EQ(texts[0].y, 320);
        EXPECT_EQ(texts[0].colour, MakeColour(25, 55, 55));
    }
    EXPECT_GE(played.size(), 3u) << "the move is random";
}

// After black's f5: white's first move, with five discs.
void PlayF5()
{
    ASSERT_EQ(PlayMove(5, 4, SIDE_BLACK), 1);
    RecordMove(65);
    NormaliseStars();
    sideToMove = SIDE_WHITE;
    moveCounter = 2;
}

TEST_F(ComputerTurnTest, WhitesFirstMoveLooksInTheBook)
{
    PlayF5();
    SetBook({ { 66, { 65, 0, 0, 0, 0, 0 } } });   // f6, not the first legal square d6
    KitScriptSetSeed(9);
    ComputerTurn();
    EXPECT_EQ(chosenMove, 66);
    EXPECT_EQ(gameBoard[Square(5, 5)], CELL_WHITE_STAR);
    for (int cell = 0; cell < 64; cell++) EXPECT_EQ(candidateScores[cell], cell == Square(5, 5) ? 2000 : 0);
    EXPECT_EQ(moveHistory.words[0], 6566);
}

TEST_F(ComputerTurnTest, WhitesFirstMoveOnABookMissIsRandom)
{
    PlayF5();
    std::set<int> played;
    for (uint32_t seed = 0; seed < 20; seed++) {
        SetGameBoard(AFTER_F5_BOARD);
        sideToMove = SIDE_WHITE;
        moveHistory = MoveHistory();
        moveHistory.words[0] = 65;
        KitScriptSetSeed(seed);
        ComputerTurn();
        const int legal[3] = { Square(3, 5), Square(5, 3), Square(5, 5) };   // d6 f4 f6
        for (int cell = 0; cell < 64; cell++) {
            bool isLegal = std::find(legal, legal + 3, cell) != legal + 3;
            if (isLegal) {
                EXPECT_GE(candidateScores[cell], 3000);
                EXPECT_LE(candidateScores[cell], 3012);
            } else {
                EXPECT_EQ(candidateScores[cell], -1) << cell;
            }
        }
        played.insert(chosenMove);
    }
    EXPECT_GE(played.size(), 2u);
}

// 28 discs, black to move: row 2 and a7..e7 are legal.
const char *const TWENTY_EIGHT =
    "........"
    "........"
    "oooooooo"
    "xxxxxxxx"
    "xxxxxxxx"
    "oooo...."
    "........"
    "........";

TEST_F(ComputerTurnTest, TheBookIsConsultedUpTo28DiscsOnly)
{
    for (int extra = 0; extra <= 1; extra++) {
        SCOPED_TRACE(28 + extra);
        OpponentTest::SetUp();
        SetGameBoard(TWENTY_EIGHT);
        if (extra) gameBoard[Square(7, 7)] = CELL_WHITE;   // h8
        sideToMove = SIDE_BLACK;
        moveCounter = 25;
        bookSymmetry = SYMMETRY_F5;
        for (int w = 0; w < 6; w++) moveHistory.words[w] = 11111111 * (w + 1);
        SetBook({ { 82, { 11111111, 22222222, 33333333, 44444444, 55555555, 66666666 } } });   // h2
        ComputerTurn();
        EXPECT_EQ(discCount, 28 + extra);
        if (!extra) {
            EXPECT_EQ(chosenMove, 82);
            EXPECT_EQ(candidateScores[Square(7, 1)], 2000);
            EXPECT_EQ(candidateScores[Square(0, 0)], 0);
        } else {
            // Searched: the occupied squares keep -1, the legal ones 3000 and more.
            EXPECT_EQ(candidateScores[Square(0, 0)], -1);
            EXPECT_EQ(candidateScores[Square(0, 2)], -1);
            EXPECT_GE(candidateScores[Square(7, 1)], 3000);
            EXPECT_GE(candidateScores[chosenMove / 10 * 8 - 9 + chosenMove % 10], 3000);
        }
    }
}

std::vector<int> ListedSquares()
{
    std::vector<int> squares;
    for (int i = 0; i < MOVE_ORDER_LENGTH; i++) squares.push_back(Square(moveOrder.x[i], moveOrder.y[i]));
    return squares;
}

// The squares of the list in its order, split where they are empty on gameBoard.
void ExpectPartitionOf(const std::vector<int> &before)
{
    std::vector<int> empty, occupied;
    for (int square : before) (gameBoard[square] == CELL_EMPTY ? empty : occupied).push_back(square);
    std::vector<int> expected = empty;
    expected.insert(expected.end(), occupied.begin(), occupied.end());
    EXPECT_EQ(ListedSquares(), expected);
    EXPECT_EQ(emptyCount, int(empty.size()));
}

// A move as the turn loop leaves it: the stars turned back into discs.
void Play(int x, int y, Side side)
{
    ASSERT_EQ(PlayMove(x, y, side), 1);
    NormaliseStars();
}

TEST_F(ComputerTurnTest, PrepareMoveListPutsTheEmptySquaresFirstInTheirOrder)
{
    StartNewGame();
    std::vector<int> start = ListedSquares();
    PrepareMoveList();
    EXPECT_EQ(emptyCount, 60);
    EXPECT_EQ(ListedSquares(), start) << "e5 already stands last";

    // Moves of both sides between two computer turns: f5 d6 c3.
    Play(5, 4, SIDE_BLACK);
    Play(3, 5, SIDE_WHITE);
    Play(2, 2, SIDE_BLACK);
    std::vector<int> before = ListedSquares();
    PrepareMoveList();
    EXPECT_EQ(emptyCount, 57);
    ExpectPartitionOf(before);
    std::vector<int> list = ListedSquares();
    EXPECT_EQ(std::vector<int>(list.begin() + 57, list.end()),
              (std::vector<int>{ Square(2, 2), Square(5, 4), Square(3, 5), Square(4, 4) }))
        << "c3 f5 d6 e5 in table order";

    // d3 is played, then c3 and d3 are emptied again, as a take-back does.
    Play(3, 2, SIDE_WHITE);
    PrepareMoveList();
    gameBoard[Square(2, 2)] = CELL_EMPTY;
    gameBoard[Square(3, 2)] = CELL_EMPTY;
    before = ListedSquares();
    PrepareMoveList();
    EXPECT_EQ(emptyCount, 58);
    ExpectPartitionOf(before);
    list = ListedSquares();
    // Behind the squares that were empty at the last partition, in front of
    // every occupied one, in the order they stood: d3 had gone behind before c3.
    EXPECT_EQ(list[56], Square(3, 2));
    EXPECT_EQ(list[57], Square(2, 2));
    EXPECT_EQ(std::vector<int>(list.begin() + 58, list.end()),
              (std::vector<int>{ Square(5, 4), Square(3, 5), Square(4, 4) }));
}

// A person plays black by clicking squares in a shuffled order, now and
// then the take-back button; the computer plays white. The clicks stop
// early so that the window is closed during the person's turn. Each seed's
// game a test of its own: under the sanitizers one takes minutes.
class ComputerGameTest : public ComputerTurnTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ComputerGameTest, PersonAgainstTheComputerKeepsTheHistoryOfTheBoardsMoves)
{
    const unsigned seed = GetParam();
    blackIsComputer = 0;
    whiteIsComputer = 1;
    moveHistory.words[3] = 77;
    StartNewGame();
    std::mt19937 random(seed);
    std::vector<int> squares(64);
    for (int i = 0; i < 64; i++) squares[size_t(i)] = i;
    int ms = 500;
    // The computer's searches take the kit's clock on too: its messages and the animation's waits.
    for (int click = 0; ms < 150000; click++, ms += 200) {
        if (click % 64 == 0) std::shuffle(squares.begin(), squares.end(), random);
        int square = squares[size_t(click % 64)];
        bool button = click % 23 == 22;
        int x = button ? 470 : SquareCentreX(square / 8), y = button ? 270 : SquareCentreY(square % 8);
        KitScriptAddEvent(ms, ScriptEventType::MouseMove, x, y);
        KitScriptAddEvent(ms, ScriptEventType::MouseDown, MOUSE_BUTTON_LEFT);
        KitScriptAddEvent(ms + 20, ScriptEventType::MouseUp, MOUSE_BUTTON_LEFT);
    }
    KitScriptAddEvent(200000, ScriptEventType::Close);
    testing::internal::CaptureStdout();
    int ended = RunTurnLoop();
    testing::internal::GetCapturedStdout();

    FollowedGame game = FollowGame(RecordedPictures());
    ASSERT_TRUE(game.ok) << game.error;
    if (ended == 0) {
        EXPECT_EQ(sideToMove, SIDE_BLACK) << "closed during the person's turn";
    }
    // The board is one the pictures showed (a take-back may follow the close, unshown).
    NormaliseStars();
    auto line = game.lines.find(GameBoardPicture());
    ASSERT_NE(line, game.lines.end()) << GameBoardPicture();
    std::array<int, 6> words;
    for (int w = 0; w < 6; w++) words[size_t(w)] = moveHistory.words[w];
    EXPECT_EQ(words, ReferenceHistory(line->second));
    EXPECT_GE(line->second.size(), 8u);
    int takeBacks = 0;
    for (const RecordEntry &e : KitScriptRecord())
        takeBacks += e.kind == RecordKind::Sound && e.handle == takeBackSound;
    EXPECT_GT(takeBacks, 0);
    EXPECT_GT(game.jumps, 0);
}

INSTANTIATE_TEST_SUITE_P(ComputerTurnTest, ComputerGameTest, ::testing::Range(1u, 5u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return "seed_" + std::to_string(info.param);
                         });

}   // namespace
