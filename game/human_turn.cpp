// A person's turn with the mouse, and the mapping of clicks to the board
// squares and the take-back and redo button.
#include "human_turn.h"

#include "board.h"
#include "game_state.h"
#include "kit.h"
#include "opening_book.h"
#include "screen.h"
#include "take_back.h"

int clickedCode;

// Client pixels, bounds inclusive. The board's edge pixels (x 57..59,
// y 51, 52, 369, 370) lie outside its click area.
// clang-format off
enum {
    BUTTON_LEFT = 414, BUTTON_RIGHT = 523, BUTTON_TOP = 251, BUTTON_BOTTOM = 289,
    BOARD_LEFT = 60,   BOARD_RIGHT = 376,  BOARD_TOP = 53,   BOARD_BOTTOM = 368,
};
// clang-format on

void WaitForClick()
{
    for (;;) {
        if (ProcessMessages() == -1) {
            EndLibrary();
            return;
        }
        // Taken as held at the poll: a button still down counts again.
        if ((ReadMouseButtons() & MOUSE_BUTTON_LEFT) == 0) {
            continue;
        }
        int x = 0;
        int y = 0;
        ReadMousePosition(&x, &y);
        if (x >= BUTTON_LEFT && x <= BUTTON_RIGHT && y >= BUTTON_TOP && y <= BUTTON_BOTTOM) {
            clickedCode = 0;
            return;
        }
        if (x >= BOARD_LEFT && x <= BOARD_RIGHT && y >= BOARD_TOP && y <= BOARD_BOTTOM) {
            clickedCode = ((y - 11) / 40) * 10 + (x - 17) / 40;
            return;
        }
    }
}

void HumanTurn()
{
    Side side = sideToMove;
    for (;;) {
        if (ProcessMessages() == -1) {
            EndLibrary();
            return;
        }
        WaitForClick();
        if (clickedCode == 0) {
            // The same side still has to move, on the restored position.
            if (takeBackActive != 0) {
                Redo();
            } else if (moveCounter > 3) {
                TakeBack();
            }
            DrawBoard();
            clickedCode = 0;
            continue;
        }
        int row = clickedCode / 10;
        int column = clickedCode % 10;
        if (row < 1 || row > 8 || column < 1 || column > 8) {
            clickedCode = 0;
            continue;
        }
        if (PlayMove(column - 1, row - 1, side) == 1) {
            RecordMove(column * 10 + row);
            return;
        }
        DrawBoard();
        clickedCode = 0;
    }
}
