// A person's turn: clicks mapped to squares and the button, take-back and
// redo with their snapshots, and a button held down.
#include <gtest/gtest.h>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "human_turn.h"
#include "kit.h"
#include "move_history.h"
#include "take_back.h"
#include "turn_loop.h"

namespace {

class HumanTurnTest : public GameTest {};

struct ClickCase {
    int x, y;
    int code;   // -1: ignored
};

const ClickCase CLICK_CASES[] = {
    { 270, 230, 56 },                     // f5: row 5, column 6
    { 60, 53, 11 },   { 376, 368, 88 },   // the corners of the click area
    { 96, 90, 11 },   { 97, 91, 22 },     // the last pixel of a1, the first of b2
    { 59, 200, -1 },  { 57, 200, -1 },    // the three leftmost columns of the board
    { 200, 51, -1 },  { 200, 52, -1 },    // its two top rows
    { 200, 369, -1 }, { 200, 370, -1 },   // its two bottom rows
    { 377, 200, -1 }, { 400, 260, -1 },   // right of the board, outside the button
    { 414, 251, 0 },  { 523, 289, 0 },    // the corners of the button
    { 413, 260, -1 }, { 524, 260, -1 },   // just beside it
    { 450, 250, -1 }, { 450, 290, -1 },   // just above and below it
};

TEST_F(HumanTurnTest, ClicksMapToSquaresAndTheButton)
{
    for (const ClickCase &c : CLICK_CASES) {
        KitScriptReset();
        ASSERT_EQ(InitialiseLibrary(), 0);
        clickedCode = -7;
        AddClick(10, c.x, c.y);
        AddClick(100, 270, 230);   // a later click on f5 ends an ignored one
        WaitForClick();
        bool ignored = c.code < 0;
        EXPECT_EQ(clickedCode, ignored ? 56 : c.code) << c.x << "," << c.y;
        if (ignored) {
            EXPECT_GE(KitScriptClock(), 100) << c.x << "," << c.y;
        } else {
            EXPECT_LT(KitScriptClock(), 100) << c.x << "," << c.y;
        }
    }
}

TEST_F(HumanTurnTest, WaitForClickReturnsOnCloseLeavingTheCode)
{
    clickedCode = 34;
    KitScriptAddEvent(50, ScriptEventType::Close);
    WaitForClick();
    EXPECT_EQ(clickedCode, 34);
    EXPECT_EQ(KitScriptRecord().back().kind, RecordKind::End);
}

TEST_F(HumanTurnTest, ClickOnF5PlaysColumn5Row4)
{
    AddClick(100, 270, 230);
    HumanTurn();
    EXPECT_EQ(gameBoard[5 * 8 + 4], CELL_BLACK_STAR);
    EXPECT_EQ(gameBoard[4 * 8 + 4], CELL_BLACK_STAR) << "e5 flipped";
    EXPECT_EQ(sideToMove, SIDE_BLACK) << "the turn loop passes the turn";
    EXPECT_EQ(moveCounter, 1);
}

// Boards after f5, f5 d6 c3 and f5 d6 c3 d3 from the start.
const char *const AFTER_F5 = "........\n........\n........\n...ox...\n...xxx..\n........\n........\n........\n";
const char *const AFTER_C3 = "........\n........\n..x.....\n...xx...\n...oxx..\n...o....\n........\n........\n";
const char *const AFTER_D3 = "........\n........\n..xo....\n...ox...\n...oxx..\n...o....\n........\n........\n";

// Time at which the turn loop waits for the n-th click: moves and redraws
// take well under 3000 ms each.
int ClickTime(int n) { return 1000 + 3000 * n; }

void AddMoveClick(int n, const char *square)
{
    GameTest::AddClick(ClickTime(n), SquareCentreX(square[0] - 'a'), SquareCentreY(square[1] - '1'));
}

void AddButtonClick(int n) { GameTest::AddClick(ClickTime(n), 460, 270); }

TEST_F(HumanTurnTest, ButtonDoesNothingBeforeTheFourthMove)
{
    AddButtonClick(0);
    AddMoveClick(1, "f5");
    AddButtonClick(2);
    AddMoveClick(3, "d6");
    AddButtonClick(4);
    AddMoveClick(5, "c3");
    KitScriptAddEvent(ClickTime(6), ScriptEventType::Close);
    RunTurnLoop();
    EXPECT_EQ(EntriesOf(KitScriptRecord(), RecordKind::Sound).size(), 3u) << "three put sounds only";
    EXPECT_EQ(takeBackActive, 0);
    EXPECT_EQ(moveCounter, 4);
    EXPECT_EQ(GameBoardPicture(), AFTER_C3);
    for (const Picture &p : RecordedPictures()) EXPECT_NE(p.buttonRole, ROLE_REDO_BUTTON);
}

TEST_F(HumanTurnTest, TakeBackAtMove4ReturnsWhiteToMove2AndRedoRestoresExactly)
{
    AddMoveClick(0, "f5");
    AddMoveClick(1, "d6");
    AddMoveClick(2, "c3");
    AddButtonClick(3);       // white takes back
    AddButtonClick(4);       // and redoes
    AddMoveClick(5, "d3");   // then white moves on the redone position
    KitScriptAddEvent(ClickTime(6), ScriptEventType::Close);
    RunTurnLoop();

    std::vector<Picture> pictures = RecordedPictures();
    const Picture *afterTakeBack = nullptr;
    const Picture *afterRedo = nullptr;
    for (const Picture &p : pictures) {
        if (p.startMs >= ClickTime(3) && p.startMs < ClickTime(4) && !afterTakeBack) afterTakeBack = &p;
        if (p.startMs >= ClickTime(4) && p.startMs < ClickTime(5) && !afterRedo) afterRedo = &p;
    }
    ASSERT_NE(afterTakeBack, nullptr);
    ASSERT_NE(afterRedo, nullptr);
    EXPECT_EQ(afterTakeBack->board, AFTER_F5) << "the position before white's first move";
    EXPECT_EQ(afterTakeBack->cursorY, 147) << "white is still to move";
    EXPECT_EQ(afterTakeBack->buttonRole, ROLE_REDO_BUTTON);
    EXPECT_EQ(afterRedo->board, AFTER_C3);
    EXPECT_EQ(afterRedo->cursorY, 147);
    EXPECT_EQ(afterRedo->buttonRole, -1) << "take-back available again at move 4";

    EXPECT_EQ(moveCounter, 5) << "back to 4 by the redo, then one move";
    EXPECT_EQ(sideToMove, SIDE_BLACK);
    EXPECT_EQ(GameBoardPicture(), AFTER_D3);
    std::vector<int> sounds;
    for (const RecordEntry &e : EntriesOf(UntilEnd(KitScriptRecord()), RecordKind::Sound)) sounds.push_back(e.handle);
    EXPECT_EQ(sounds, (std::vector<int>{ putSound, putSound, putSound, takeBackSound, redoSound, putSound }));
}

TEST_F(HumanTurnTest, TakeBackThenAMoveInsteadOfRedo)
{
    AddMoveClick(0, "f5");
    AddMoveClick(1, "d6");
    AddMoveClick(2, "c3");
    AddButtonClick(3);       // back to white at move 2, after f5
    AddMoveClick(4, "f4");   // white plays another move instead
    KitScriptAddEvent(ClickTime(5), ScriptEventType::Close);
    RunTurnLoop();
    EXPECT_EQ(takeBackActive, 0);
    EXPECT_EQ(moveCounter, 3);
    EXPECT_EQ(sideToMove, SIDE_BLACK);
    EXPECT_EQ(GameBoardPicture(), "........\n........\n........\n...ooo..\n...xxx..\n........\n........\n........\n");
    EXPECT_EQ(lastSnapshotMove, 2) << "the new move took its snapshot";
    std::vector<Picture> pictures = RecordedPictures();
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.back().buttonRole, ROLE_TAKE_BACK_DISABLED) << "move 3: take-back not yet possible";
}

TEST_F(HumanTurnTest, HeldButtonAlternatesTakeBackAndRedoOncePerRedraw)
{
    AddMoveClick(0, "f5");
    AddMoveClick(1, "d6");
    AddMoveClick(2, "c3");
    KitScriptAddEvent(ClickTime(3), ScriptEventType::MouseMove, 460, 270);
    KitScriptAddEvent(ClickTime(3), ScriptEventType::MouseDown, MOUSE_BUTTON_LEFT);
    KitScriptAddEvent(ClickTime(3) + 1000, ScriptEventType::MouseUp, MOUSE_BUTTON_LEFT);
    KitScriptAddEvent(ClickTime(5), ScriptEventType::Close);
    RunTurnLoop();

    std::vector<RecordEntry> record = UntilEnd(KitScriptRecord());
    std::vector<const RecordEntry *> held;
    for (const RecordEntry &e : record) {
        if (e.timeMs >= ClickTime(3) && (e.kind == RecordKind::Sound || e.kind == RecordKind::Wait)) held.push_back(&e);
    }
    // take-back, 180 ms, redo, 180 ms, ... while the button is down.
    ASSERT_EQ(held.size() % 2, 0u);
    int presses = 0;
    for (size_t i = 0; i + 1 < held.size(); i += 2) {
        ASSERT_EQ(held[i]->kind, RecordKind::Sound) << i;
        EXPECT_EQ(held[i]->handle, presses % 2 == 0 ? takeBackSound : redoSound) << "press " << presses;
        ASSERT_EQ(held[i + 1]->kind, RecordKind::Wait);
        EXPECT_EQ(held[i + 1]->value, 180);
        presses++;
    }
    EXPECT_GE(presses, 5);
    EXPECT_LE(presses, 6) << "one press per 180 ms redraw over 1000 ms";

    std::vector<Picture> pictures = RecordedPictures();
    ASSERT_FALSE(pictures.empty());
    bool takenBack = presses % 2 == 1;
    EXPECT_EQ(pictures.back().board, takenBack ? AFTER_F5 : AFTER_C3);
    EXPECT_EQ(pictures.back().buttonRole, takenBack ? ROLE_REDO_BUTTON : -1);
    EXPECT_EQ(pictures.back().cursorY, 147);
}

// Direct calls, with the move history marked at each move.
TEST_F(HumanTurnTest, EachColourKeepsItsOwnSnapshotWithTheHistory)
{
    struct Move {
        int x, y;
    };
    const Move moves[] = { { 5, 4 }, { 3, 5 }, { 2, 2 }, { 3, 2 } };   // f5 d6 c3 d3
    std::string before[4];
    for (int i = 0; i < 4; i++) {
        before[i] = GameBoardPicture();
        moveHistory.words[0] = 100 + i;
        ASSERT_EQ(PlayMove(moves[i].x, moves[i].y, sideToMove), 1) << i;
        NormaliseStars();
        sideToMove = (sideToMove + 1) % 2;
        moveCounter++;
    }
    moveHistory.words[0] = 104;
    moveHistory.words[5] = 77;
    EXPECT_EQ(blackSnapshot.history.words[0], 102) << "black's last move was the third";
    EXPECT_EQ(whiteSnapshot.history.words[0], 103);
    const std::string afterAll = GameBoardPicture();

    // Black, to move at 5, goes back before its own move c3.
    TakeBack();
    EXPECT_EQ(GameBoardPicture(), before[2]);
    EXPECT_EQ(moveHistory.words[0], 102);
    EXPECT_EQ(moveHistory.words[5], 0);
    EXPECT_EQ(moveCounter, 3);
    EXPECT_EQ(sideToMove, SIDE_BLACK);
    Redo();
    EXPECT_EQ(GameBoardPicture(), afterAll);
    EXPECT_EQ(moveHistory.words[0], 104);
    EXPECT_EQ(moveHistory.words[5], 77);
    EXPECT_EQ(moveCounter, 5);

    // White, had it been to move, goes back before its own move d3.
    sideToMove = SIDE_WHITE;
    TakeBack();
    EXPECT_EQ(GameBoardPicture(), before[3]);
    EXPECT_EQ(moveHistory.words[0], 103);
    EXPECT_EQ(lastSnapshotMove, 4) << "take-back leaves the snapshot counter";
}

TEST_F(HumanTurnTest, SnapshotIsTakenOncePerMoveWithStarsTurnedBack)
{
    moveCounter = 6;
    lastSnapshotMove = 5;
    takeBackActive = 1;
    SetGameBoard(
        "........"
        "........"
        "........"
        "...Ox..."
        "...xo..."
        "........"
        "........"
        "........");
    ASSERT_EQ(PlayMove(5, 4, SIDE_BLACK), 1);
    EXPECT_EQ(takeBackActive, 0);
    EXPECT_EQ(lastSnapshotMove, 6);
    EXPECT_EQ(blackSnapshot.board[3 * 8 + 3], CELL_WHITE) << "a star is saved as its plain disc";
    EXPECT_EQ(blackSnapshot.board[5 * 8 + 4], CELL_EMPTY) << "the position before the move";

    // Another move at the same counter takes none.
    NormaliseStars();
    blackSnapshot.board[0] = 9;
    ASSERT_EQ(PlayMove(2, 2, SIDE_BLACK), 1);   // c3
    EXPECT_EQ(blackSnapshot.board[0], 9);
}

}   // namespace
