// The rules on the game board: lines that flip, legal squares, a move shown
// as stars step by step, the turn status and the turning of stars to discs.
#include <gtest/gtest.h>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "kit.h"

namespace {

// Adds no members, so the rule tests use the GameTest fixture's setup unchanged.
class BoardRules : public GameTest {};

// The board with colours swapped: the same position from white's side.
std::string SwapColours(std::string picture)
{
    // Only x, o, X and O are swapped; dots and newlines pass through, so one call serves both the
    // 64-character boards and the line-broken pictures, e.g. "xO.\n" becomes "oX.\n".
    for (char &c : picture) {
        c = c == 'x' ? 'o' : c == 'o' ? 'x' : c == 'X' ? 'O' : c == 'O' ? 'X' : c;
    }
    return picture;
}

// Each case puts row1 on the first row of an empty board and asks CanFlipDirection from (x, 0);
// expected is 1 only when the line counts as closed.
struct LineCase {
    const char *name;
    const char *row1;   // row 1 of an otherwise empty board
    int x;              // on row 1
    Side side;
    int direction;
    int expected;
};

// By these cases a star of either colour closes a line once at least one opponent disc lies before
// it, but a star right next to the square does not count as an opponent disc. The square's own
// content is not read.
const LineCase LINE_CASES[] = {
    { "opponent discs up to the edge", ".ooooooo", 0, SIDE_BLACK, 4, 0 },
    { "opponent discs up to an empty square", ".ooo....", 0, SIDE_BLACK, 4, 0 },
    { "own disc next to the square", ".xox....", 0, SIDE_BLACK, 4, 0 },
    { "opponent discs closed by an own disc", ".oox....", 0, SIDE_BLACK, 4, 1 },
    { "closed by a black star", ".ooX....", 0, SIDE_BLACK, 4, 1 },
    { "closed by a white star", ".ooO....", 0, SIDE_BLACK, 4, 1 },
    { "star next to the square", ".Xox....", 0, SIDE_BLACK, 4, 0 },
    { "off the board at once", "oox.....", 0, SIDE_BLACK, 0, 0 },
    { "the square itself is not looked at", "xoox....", 0, SIDE_BLACK, 4, 1 },
    { "white closes with its own disc", ".xxo....", 0, SIDE_WHITE, 4, 1 },
    { "white closed by a white star", ".xxO....", 0, SIDE_WHITE, 4, 1 },
    { "white: own colour's discs only", ".ooo.x..", 0, SIDE_WHITE, 4, 0 },
    { "westward from the right edge", "..xooo..", 6, SIDE_BLACK, 0, 1 },
};

TEST_F(BoardRules, CanFlipDirectionEndsLinesAsTheRulesSay)
{
    for (const LineCase &c : LINE_CASES) {
        SetGameBoard(std::string(c.row1) + std::string(56, '.'));
        EXPECT_EQ(CanFlipDirection(c.x, 0, c.side, c.direction), c.expected) << c.name;
    }
    // CanFlipDirection must leave the kit's record empty: no sound and no picture.
    EXPECT_TRUE(KitScriptRecord().empty()) << "a test reads only";
}

TEST_F(BoardRules, DirectionsRunInScreenOrderFromWest)
{
    // Direction d on screen: 0 west, then round through south to north-west.
    const int steps[8][2] = { { -1, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 1, -1 }, { 0, -1 }, { -1, -1 } };
    // For closed = 0 the black disc goes to gameBoard[1 * 8 + 3], two steps out along steps[0].
    // The other seven directions end at white discs and then empty squares, so only the closed one
    // may report 1.
    for (int closed = 0; closed < 8; closed++) {
        SetGameBoard(std::string(64, '.'));
        for (int d = 0; d < 8; d++) gameBoard[(3 + steps[d][0]) * 8 + 3 + steps[d][1]] = CELL_WHITE;
        gameBoard[(3 + 2 * steps[closed][0]) * 8 + 3 + 2 * steps[closed][1]] = CELL_BLACK;
        for (int d = 0; d < 8; d++) {
            EXPECT_EQ(CanFlipDirection(3, 3, SIDE_BLACK, d), d == closed ? 1 : 0)
                << "line closed in direction " << closed << ", tested " << d;
        }
        // Black has exactly one closed line here. White gets 0 because every neighbour is its own
        // disc.
        EXPECT_EQ(HasFlippingDirection(3, 3, SIDE_BLACK), 1);
        EXPECT_EQ(HasFlippingDirection(3, 3, SIDE_WHITE), 0);
    }
}

TEST_F(BoardRules, StartPositionHasExactlyFourLegalSquaresForBlack)
{
    // The move is not to be shown, and the test checks that no sound is recorded.
    showMoves = 0;
    const std::string start = GameBoardPicture();
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            // Each square starts again from the start board, because a legal move changes it.
            SetGameBoard(start);
            // Reset so that a snapshot made by an illegal square would show as a non-zero value.
            lastSnapshotMove = 0;
            // For example, x = 3 and y = 2 give 43. The four legal codes are black's four first
            // moves.
            MoveCode code = (x + 1) * 10 + (y + 1);
            bool legal = code == 43 || code == 34 || code == 65 || code == 56;
            EXPECT_EQ(PlayMove(x, y, SIDE_BLACK), legal ? 1 : 0) << "code " << code;
            if (!legal) {
                EXPECT_EQ(GameBoardPicture(), start) << "code " << code;
                EXPECT_EQ(lastSnapshotMove, 0) << "no snapshot for an illegal square, code " << code;
            }
        }
    }
    EXPECT_TRUE(EntriesOf(KitScriptRecord(), RecordKind::Sound).empty()) << "moves are not shown";
}

// A move on d4 that flips three lines: west (two discs), south and
// north-east; the east line runs into an empty square and the north square
// holds an own disc.
const char *const THREE_LINES =
    "........"
    ".....x.."
    "...xo..."
    "xoo.oo.."
    "...o...."
    "...x...."
    "........"
    "........";
// Four pictures in all: the put star twice, then each flipped line as stars before the next line
// starts. The last line, north-east, has no picture of its own.
const char *const THREE_LINES_PICTURES[] = {
    // the put star, shown twice: at the put and before the west flips
    "........\n.....x..\n...xo...\nxooXoo..\n...o....\n...x....\n........\n........\n",
    "........\n.....x..\n...xo...\nxooXoo..\n...o....\n...x....\n........\n........\n",
    // the west flips, shown before the south ones
    "........\n.....x..\n...xo...\nxXXXoo..\n...o....\n...x....\n........\n........\n",
    // then the south flip, before the north-east one
    "........\n.....x..\n...xo...\nxXXXoo..\n...X....\n...x....\n........\n........\n",
};
// The north-east flip on e3 shows only here. The stars stay until NormaliseStars turns them into
// discs.
const char *const THREE_LINES_AFTER =
    "........\n.....x..\n...xX...\nxXXXoo..\n...X....\n...x....\n........\n........\n";

TEST_F(BoardRules, MoveAlongThreeLinesIsShownLineByLineInDirectionOrder)
{
    // White runs the same board with its colours swapped, so both sides must flip the same lines
    // in the same order.
    for (Side side : { SIDE_BLACK, SIDE_WHITE }) {
        SCOPED_TRACE(side == SIDE_BLACK ? "black moves" : "white moves");
        KitScriptClearRecord();
        sideToMove = side;
        bool white = side == SIDE_WHITE;
        SetGameBoard(white ? SwapColours(THREE_LINES) : THREE_LINES);

        const std::string before = GameBoardPicture();
        lastSnapshotMove = 0;
        ASSERT_EQ(PlayMove(3, 3, side), 1);
        const std::string saved = GameBoardPicture();
        // The board before the move is put back only to compare it cell by cell with the side's
        // snapshot. It is then replaced by the result.
        SetGameBoard(before);
        const TakeBackSnapshot &snapshot = white ? whiteSnapshot : blackSnapshot;
        for (int cell = 0; cell < 64; cell++) {
            EXPECT_EQ(snapshot.board[cell], gameBoard[cell])
                << "the snapshot holds the board before the move, cell " << cell;
        }
        SetGameBoard(saved);

        const auto &record = KitScriptRecord();
        std::vector<Picture> pictures = RecordedPictures();
        ASSERT_EQ(pictures.size(), 4u) << "three lines: the put and one picture per line";
        for (size_t i = 0; i < pictures.size(); i++) {
            std::string expected = THREE_LINES_PICTURES[i];
            EXPECT_EQ(pictures[i].board, white ? SwapColours(expected) : expected) << "picture " << i;
            // Every picture, the repeated put picture included, waits 180 ms.
            EXPECT_EQ(pictures[i].waitMs, 180) << "picture " << i;
        }
        std::vector<RecordEntry> sounds = EntriesOf(record, RecordKind::Sound);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].handle, putSound);
        ASSERT_FALSE(record.empty());
        // The sound must be the record's first entry, ahead of every picture.
        EXPECT_EQ(record[0].kind, RecordKind::Sound) << "the put sound comes before the first picture";

        std::string after = THREE_LINES_AFTER;
        EXPECT_EQ(GameBoardPicture(), white ? SwapColours(after) : after);
        NormaliseStars();
        for (char &c : after) c = c == 'X' ? 'x' : c == 'O' ? 'o' : c;
        EXPECT_EQ(GameBoardPicture(), white ? SwapColours(after) : after) << "stars become plain discs";
    }
}

TEST_F(BoardRules, OccupiedOrFlatSquareChangesNothing)
{
    // Any disc or star on d4 makes the square illegal, although three lines would flip from there
    // on an empty d4.
    for (char occupant : { 'x', 'o', 'X', 'O' }) {
        std::string board = THREE_LINES;
        board[3 * 8 + 3] = occupant;   // d4, from which three lines would flip
        SetGameBoard(board);
        std::string before = GameBoardPicture();
        EXPECT_EQ(PlayMove(3, 3, SIDE_BLACK), 0) << occupant;
        EXPECT_EQ(GameBoardPicture(), before) << occupant;
    }
    SetGameBoard(THREE_LINES);
    std::string before = GameBoardPicture();
    EXPECT_EQ(PlayMove(7, 7, SIDE_BLACK), 0) << "h8 flips nothing";
    // A failed move must leave no trace: not on the board, in the record or in the snapshot
    // counter.
    EXPECT_EQ(PlayMove(6, 3, SIDE_BLACK), 0) << "g4 ends the east line at an empty square";
    EXPECT_EQ(GameBoardPicture(), before);
    EXPECT_TRUE(KitScriptRecord().empty()) << "no sound and no redraw";
    EXPECT_EQ(lastSnapshotMove, 0) << "no snapshot";
}

struct StatusCase {
    const char *name;
    const char *board;
    Side side;
    TurnStatus expected;
};

const char *const FULL_BOARD =
    "xxxxxxxx"
    "oooooooo"
    "xxxxxxxx"
    "oooooooo"
    "xoxoxoxo"
    "oxoxoxox"
    "xxxxoooo"
    "ooooxxxx";
// Empty squares remain, yet white has no disc at all, so neither side can flank anything and the
// game is over.
const char *const ONE_COLOUR =
    "........"
    "........"
    "........"
    "...xx..."
    "...xx..."
    "..x....."
    "........"
    "........";
// White's corner disc can never be flanked; white can move to c1.
const char *const BLACK_MUST_PASS =
    "ox......"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........"
    "........";
// One disc each, in opposite corners: no square flanks anything for either side, so the game is
// over with 62 squares empty.
const char *const NOBODY_REACHES =
    "x......."
    "........"
    "........"
    "........"
    "........"
    "........"
    "........"
    ".......o";
const char *const START =
    "........"
    "........"
    "........"
    "...ox..."
    "...xo..."
    "........"
    "........"
    "........";

// The status depends on the side set in sideToMove. The same board can be a pass for black and a
// move for white.
const StatusCase STATUS_CASES[] = {
    { "start, black", START, SIDE_BLACK, TURN_CAN_MOVE },
    { "start, white", START, SIDE_WHITE, TURN_CAN_MOVE },
    { "full board", FULL_BOARD, SIDE_BLACK, TURN_GAME_OVER },
    { "full board, white", FULL_BOARD, SIDE_WHITE, TURN_GAME_OVER },
    { "one colour", ONE_COLOUR, SIDE_BLACK, TURN_GAME_OVER },
    { "one colour, white", ONE_COLOUR, SIDE_WHITE, TURN_GAME_OVER },
    { "black must pass", BLACK_MUST_PASS, SIDE_BLACK, TURN_MUST_PASS },
    { "white to move there", BLACK_MUST_PASS, SIDE_WHITE, TURN_CAN_MOVE },
    { "empty squares nobody can take", NOBODY_REACHES, SIDE_WHITE, TURN_GAME_OVER },
};

TEST_F(BoardRules, TurnStatusForTheSideToMove)
{
    for (const StatusCase &c : STATUS_CASES) {
        SetGameBoard(c.board);
        sideToMove = c.side;
        EXPECT_EQ(GetTurnStatus(), c.expected) << c.name;
    }
}

TEST_F(BoardRules, NormaliseStarsTurnsStarsIntoTheirDiscs)
{
    SetGameBoard(
        "XOxo...."
        "OX......" +
        std::string(48, '.'));
    NormaliseStars();
    EXPECT_EQ(GameBoardPicture(), "xoxo....\nox......\n........\n........\n........\n........\n........\n........\n");
    std::string plain = GameBoardPicture();
    // A second call must change nothing once every star is already a plain disc.
    NormaliseStars();
    EXPECT_EQ(GameBoardPicture(), plain) << "a board without stars stays as it is";
}

}   // namespace
