// The game screen: the board and its discs, the button's three states, the
// turn cursor and thinking overlay, the close of the window, and the result.
#include <gtest/gtest.h>

#include "board.h"
#include "game_state.h"
#include "game_test_support.h"
#include "kit.h"
#include "screen.h"

namespace {

class Screen : public GameTest {};

// Builds the record line expected for one image. Its handle is FAKE_IMAGE_HANDLE plus the role,
// and its opacity defaults to 255.
std::string ImageLine(int x, int y, int role, int opacity = 255)
{
    return "image " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(FAKE_IMAGE_HANDLE + role) +
           " 1 " + std::to_string(opacity);
}

TEST_F(Screen, DrawBoardDrawsEverythingInOrderAndHoldsIt180Ms)
{
    // The rows are given top to bottom. A disc in column c and row r is drawn at x = 57 + 40 * c
    // and y = 51 + 40 * r, so h8 is drawn at 337, 331.
    SetGameBoard(
        ".O......"
        "x......."
        "..o....."
        "........"
        "........"
        "........"
        "........"
        ".......X");
    // With takeBackActive 0 and moveCounter at 4 or more, no button overlay is drawn, so none
    // appears in the expected lines.
    moveCounter = 5;
    sideToMove = SIDE_WHITE;
    // White is to move and played by the computer, so the thinking overlay is drawn with blend 148
    // and the cursor sits at 147.
    whiteIsComputer = 1;
    DrawBoard();
    std::vector<std::string> expected = {
        "colour_key 100 100 0",
        "clear",
        ImageLine(0, 0, ROLE_BACKGROUND),
        ImageLine(57, 91, ROLE_BLACK_STONE),     // a2: column a first, top to bottom
        ImageLine(97, 51, ROLE_WHITE_STAR),      // b1
        ImageLine(137, 131, ROLE_WHITE_STONE),   // c3
        ImageLine(337, 331, ROLE_BLACK_STAR),    // h8
        ImageLine(410, 147, ROLE_CURSOR),
        "blend 1 148",
        ImageLine(151, 188, ROLE_THINKING, 148),
        "blend 0 0",
        "messages 0",
        "wait 180",
    };
    EXPECT_EQ(RecordLines(), expected);
}

struct ButtonCase {
    int takeBackActive;
    int moveCounter;
    const char *expected;   // the button's overlay, or "" for none
};

TEST_F(Screen, ButtonShowsItsThreeStates)
{
    // With takeBackActive 0, counters 1 and 3 give the disabled overlay at 402, 242, and counters
    // from 4 give none. With takeBackActive 1, the redo overlay at 406, 245 is drawn at any
    // counter.
    const ButtonCase cases[] = {
        { 0, 1, "image 402 242" }, { 0, 3, "image 402 242" }, { 0, 4, "" }, { 0, 30, "" },
        { 1, 2, "image 406 245" }, { 1, 7, "image 406 245" },
    };
    for (const ButtonCase &c : cases) {
        KitScriptClearRecord();
        takeBackActive = c.takeBackActive;
        moveCounter = c.moveCounter;
        DrawBoard();
        std::string found;
        for (const std::string &line : RecordLines()) {
            // rfind with start 0 tests only whether the line begins with the prefix.
            if (line.rfind("image 402 242", 0) == 0 || line.rfind("image 406 245", 0) == 0) {
                EXPECT_TRUE(found.empty()) << "one overlay at most";
                found = line;
            }
        }
        std::string expectedLine;
        if (*c.expected) {
            int role = c.takeBackActive ? ROLE_REDO_BUTTON : ROLE_TAKE_BACK_DISABLED;
            expectedLine = std::string(c.expected) + " " + std::to_string(FAKE_IMAGE_HANDLE + role) + " 1 255";
        }
        EXPECT_EQ(found, expectedLine) << "takeBackActive " << c.takeBackActive << ", moveCounter " << c.moveCounter;
    }
}

TEST_F(Screen, CursorAndThinkingOverlayFollowTheSideToMove)
{
    // Covers all 12 combinations. The cursor sits at 39 only when black is to move, and game over
    // shares 147 with white. Thinking is drawn only when the side to move is a computer, and never
    // at game over.
    for (int side : { SIDE_BLACK, SIDE_WHITE, SIDE_GAME_OVER }) {
        for (int black = 0; black < 2; black++) {
            for (int white = 0; white < 2; white++) {
                KitScriptClearRecord();
                sideToMove = side;
                blackIsComputer = black;
                whiteIsComputer = white;
                DrawBoard();
                std::vector<Picture> pictures = RecordedPictures();
                ASSERT_EQ(pictures.size(), 1u);
                bool thinking = (side == SIDE_BLACK && black) || (side == SIDE_WHITE && white);
                EXPECT_EQ(pictures[0].cursorY, side == SIDE_BLACK ? 39 : 147) << side << black << white;
                EXPECT_EQ(pictures[0].thinking, thinking) << side << black << white;
            }
        }
    }
}

TEST_F(Screen, DrawBoardAfterTheWindowClosedEndsTheKitWithoutPause)
{
    // A close queued at time 0 makes DrawBoard end with "messages -1" and "end", and it records no
    // 180 ms wait.
    KitScriptAddEvent(0, ScriptEventType::Close);
    DrawBoard();
    std::vector<std::string> lines = RecordLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "messages -1");
    EXPECT_EQ(lines.back(), "end");
    EXPECT_TRUE(WaitsOf(KitScriptRecord()).empty());
}

struct ResultCase {
    const char *name;
    const char *board;
    const char *text;
    int x;
};

const char *const EMPTY_ROWS =
    "........"
    "........"
    "........"
    "........"
    "........"
    "........";

// Stars count as their colour's discs once turned back.
const ResultCase RESULT_CASES[] = {
    { "black wins",
      "XXXXXooo"
      "........",
      " Black winner!", 440 },
    { "white wins",
      "OOOOxx.."
      "........",
      " White winner!", 440 },
    { "drawn with empty squares",
      "Xxo.O..."
      "........",
      " Drawn game", 450 },
    { "full board drawn",
      "xxxxxxxx"
      "oooooooo"
      "xxxxxxxx"
      "oooooooo"
      "xxxxxxxx"
      "oooooooo"
      "xxxxxxxx"
      "oooooooo",
      " Drawn game", 450 },
};

TEST_F(Screen, ResultCountsTheDiscsAndWaitsForAKey)
{
    // Each case resets the kit and initialises the library again, so records and events do not
    // carry over between cases.
    for (const ResultCase &c : RESULT_CASES) {
        SCOPED_TRACE(c.name);
        KitScriptReset();
        ASSERT_EQ(InitialiseLibrary(), 0);
        std::string board = c.board;
        // Two-row boards are padded with EMPTY_ROWS to 64 cells. For example, "XXXXXooo" counts 5
        // black, stars included, against 3 white.
        SetGameBoard(board.size() == 64 ? board : board + EMPTY_ROWS);
        sideToMove = SIDE_GAME_OVER;
        KitScriptAddEvent(1000, ScriptEventType::KeyDown, KEY_CODE_SPACE);
        KitScriptAddEvent(1100, ScriptEventType::KeyUp, KEY_CODE_SPACE);
        ShowResult();

        const auto &record = KitScriptRecord();
        std::vector<Picture> pictures = RecordedPictures();
        // ShowResult draws exactly two pictures, each held 180 ms and both without stars.
        ASSERT_EQ(pictures.size(), 2u);
        for (const Picture &picture : pictures) {
            EXPECT_EQ(picture.board.find_first_of("XO"), std::string::npos) << "stars are turned back first";
            EXPECT_EQ(picture.cursorY, 147);
            EXPECT_EQ(picture.waitMs, 180);
        }
        std::vector<RecordEntry> texts = EntriesOf(record, RecordKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].x, c.x);
        EXPECT_EQ(texts[0].y, 320);
        EXPECT_EQ(texts[0].colour, MakeColour(25, 55, 55));
        ASSERT_GE(record.size(), 2u);
        // The result text follows the last picture, and the record ends with the wait for a key
        // returning the space pressed at 1000 ms.
        EXPECT_EQ(record[record.size() - 2].kind, RecordKind::Text) << "the text is drawn after the last picture";
        EXPECT_EQ(record.back().kind, RecordKind::WaitForKey);
        EXPECT_EQ(record.back().value, KEY_CODE_SPACE);
        EXPECT_GE(record.back().timeMs, 1000);
    }
}

}   // namespace
