// The turn loop: one move as the player sees it, a pass, the end of the
// game with empty squares left, and a window closed during a person's turn.
#include <gtest/gtest.h>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "kit.h"
#include "turn_loop.h"

namespace {

// A fixture that only reuses GameTest's start position and fresh record.
class TurnLoop : public GameTest {};

std::string Plain(std::string picture)
{
    // Turns star discs into plain ones, for comparing pictures drawn after the star is gone.
    for (char &c : picture) c = c == 'X' ? 'x' : c == 'O' ? 'o' : c;
    return picture;
}

TEST_F(TurnLoop, OneMoveAsThePlayerSeesIt)
{
    // (270, 230) lies inside column 5, row 4 of the grid, which is f5.
    AddClick(1000, 270, 230);   // f5
    KitScriptAddEvent(3000, ScriptEventType::Close);
    // Stdout is captured to show a closed window prints no result.
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunTurnLoop(), 0) << "a closed window ends the loop without a result";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const std::string start = "........\n........\n........\n...ox...\n...xo...\n........\n........\n........\n";
    const std::string put = "........\n........\n........\n...ox...\n...xoX..\n........\n........\n........\n";
    const std::string flipped = "........\n........\n........\n...ox...\n...xXX..\n........\n........\n........\n";
    struct Expected {
        std::string board;
        int cursorY;
    };
    // Two redraws before the turn, the put and one line (k + 1 = 2), the
    // picture after the turn, then the two redraws of the next turn.
    const Expected expected[] = {
        { start, 39 },           { start, 39 },           { put, 39 }, { put, 39 }, { flipped, 147 },
        { Plain(flipped), 147 }, { Plain(flipped), 147 },
    };
    std::vector<Picture> pictures = RecordedPictures();
    ASSERT_EQ(pictures.size(), std::size(expected));
    for (size_t i = 0; i < pictures.size(); i++) {
        EXPECT_EQ(pictures[i].board, expected[i].board) << "picture " << i;
        EXPECT_EQ(pictures[i].cursorY, expected[i].cursorY) << "picture " << i;
        // Every picture here waits the same 180 ms, with no pass wait added.
        EXPECT_EQ(pictures[i].waitMs, 180) << "picture " << i;
        EXPECT_EQ(pictures[i].buttonRole, ROLE_TAKE_BACK_DISABLED) << "picture " << i;
    }
    EXPECT_GE(pictures[2].startMs, 1000) << "the move waits for the click";

    const auto &record = KitScriptRecord();
    std::vector<RecordEntry> sounds = EntriesOf(record, RecordKind::Sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].handle, putSound);
    // The put sound falls after the two redraws before the turn and before the put is drawn.
    EXPECT_GE(sounds[0].timeMs, pictures[1].startMs);
    EXPECT_LE(sounds[0].timeMs, pictures[2].startMs);
    std::vector<RecordEntry> inactive = EntriesOf(record, RecordKind::RunWhileInactive);
    // Recorded with 0 at the start of each person's turn, black's and then white's.
    ASSERT_EQ(inactive.size(), 2u) << "once per person's turn";
    EXPECT_EQ(inactive[0].value, 0);
    EXPECT_EQ(inactive[1].value, 0);
    EXPECT_EQ(EntriesOf(record, RecordKind::End).size(), 1u);
    // The Messages check after End returns -1 and is the entry that ends the loop.
    EXPECT_EQ(record.back().kind, RecordKind::Messages) << "the loop's own test after the turn";
    EXPECT_EQ(record.back().value, -1);

    EXPECT_EQ(moveCounter, 2);
    EXPECT_EQ(sideToMove, SIDE_WHITE);
    EXPECT_EQ(GameBoardPicture(), Plain(flipped));
}

// Black's only move e7 leaves white without a move; black then plays c7.
const char *const WHITE_PASSES =
    "........"
    "........"
    ".......x"
    ".......x"
    "..x....."
    "........"
    "...o.oxo"
    "........";

TEST_F(TurnLoop, PassIsShownFor2000MsAndTheSameSideMovesAgain)
{
    // e7 flips only f7, leaving white no legal square while black keeps c7.
    SetGameBoard(WHITE_PASSES);
    moveCounter = 7;
    AddClick(1000, SquareCentreX(4), SquareCentreY(6));   // e7
    AddClick(5000, SquareCentreX(2), SquareCentreY(6));   // c7
    KitScriptAddEvent(8000, ScriptEventType::Close);
    EXPECT_EQ(RunTurnLoop(), 0);

    std::vector<Picture> pictures = RecordedPictures();
    // 0, 1: before black's turn; 2, 3: e7 with one line; 4: after the turn;
    // 5: the pass; 6, 7: black's turn again; 8, 9: c7; 10: after; 11, 12: white's turn.
    ASSERT_EQ(pictures.size(), 13u);
    for (size_t i = 0; i < pictures.size(); i++) {
        EXPECT_EQ(pictures[i].pass, i == 5) << "picture " << i;
        // Only the pass picture holds the extra 2000 ms, giving 2180.
        EXPECT_EQ(pictures[i].waitMs, i == 5 ? 2180 : 180) << "picture " << i;
    }
    const std::string afterE7 = "........\n........\n.......x\n.......x\n..x.....\n........\n...oxxxo\n........\n";
    EXPECT_EQ(pictures[4].cursorY, 147) << "the turn has passed to white";
    EXPECT_EQ(pictures[5].cursorY, 147) << "the pass is shown at the passing side";
    EXPECT_EQ(pictures[5].board, afterE7);
    EXPECT_EQ(pictures[6].cursorY, 39) << "black moves again";
    EXPECT_GE(pictures[8].startMs, 5000);
    EXPECT_EQ(pictures[11].cursorY, 147);

    // The pass picture is drawn opaque over the board at (167, 176).
    const RecordEntry *pass = nullptr;
    // The last pass image in that picture is the one checked.
    for (const RecordEntry &e : pictures[5].entries) {
        if (e.kind == RecordKind::Image && e.handle == passImage) pass = &e;
    }
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->x, 167);
    EXPECT_EQ(pass->y, 176);
    // useKey 0 means drawn without transparency.
    EXPECT_EQ(pass->useKey, 0);

    EXPECT_EQ(moveCounter, 9) << "two moves; the pass counts nothing";
    EXPECT_EQ(sideToMove, SIDE_WHITE);
    // One put sound per move; the pass plays none.
    EXPECT_EQ(EntriesOf(KitScriptRecord(), RecordKind::Sound).size(), 2u);
}

// Black's only move a5 leaves nobody a move, with 57 squares empty.
const char *const LAST_MOVE =
    "..o...x."
    "........"
    "....o..."
    "........"
    ".ox..x.."
    "........"
    "........"
    "........";

TEST_F(TurnLoop, GameEndsWhenNobodyCanMoveWithSquaresLeft)
{
    SetGameBoard(LAST_MOVE);
    AddClick(1000, SquareCentreX(0), SquareCentreY(4));   // a5
    testing::internal::CaptureStdout();
    // A finished game returns 1 and prints its result, unlike the 0 of a closed window.
    EXPECT_EQ(RunTurnLoop(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "game end\n");
    EXPECT_EQ(sideToMove, SIDE_GAME_OVER);
    EXPECT_EQ(moveCounter, 2);
    // a5 flips b5 only, and then neither side has a legal square.
    EXPECT_EQ(GameBoardPicture(), "..o...x.\n........\n....o...\n........\nxxx..x..\n........\n........\n........\n");

    std::vector<Picture> pictures = RecordedPictures();
    ASSERT_EQ(pictures.size(), 5u) << "two before the turn, two for the move, one after";
    EXPECT_EQ(pictures.back().cursorY, 147);
    for (const Picture &picture : pictures) EXPECT_FALSE(picture.pass);
    // No End here: the kit is left running when the result is printed.
    EXPECT_TRUE(EntriesOf(KitScriptRecord(), RecordKind::End).empty()) << "the kit is ended after the result";
}

TEST_F(TurnLoop, IllegalClicksRedrawAndTheTurnGoesOn)
{
    AddClick(1000, SquareCentreX(0), SquareCentreY(0));   // a1 flips nothing
    AddClick(2000, SquareCentreX(3), SquareCentreY(3));   // d4 is occupied
    AddClick(3000, 20, 20);                               // outside: ignored
    KitScriptAddEvent(4000, ScriptEventType::Close);
    EXPECT_EQ(RunTurnLoop(), 0);
    std::vector<Picture> pictures = RecordedPictures();
    // A click outside the board draws nothing, so only a1 and d4 add a picture each.
    ASSERT_EQ(pictures.size(), 4u) << "two before the turn and one redraw per refused square";
    EXPECT_GE(pictures[2].startMs, 1000);
    EXPECT_GE(pictures[3].startMs, 2000);
    // The d4 redraw comes before the outside click at 3000, so that click adds no picture.
    EXPECT_LT(pictures[3].startMs, 3000);
    EXPECT_TRUE(EntriesOf(KitScriptRecord(), RecordKind::Sound).empty());
    // Refused clicks leave the move counter and side unchanged.
    EXPECT_EQ(moveCounter, 1);
    EXPECT_EQ(sideToMove, SIDE_BLACK);
}

}   // namespace
