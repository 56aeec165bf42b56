// Drawing of the whole game screen from the board and the game state, and
// the result screen that ends the game.
#include "screen.h"

#include "board.h"
#include "game_state.h"
#include "kit.h"

// Cell x*8+y is drawn x columns across and y rows down, 40 pixels apart. Cell 27 gives x 3, y 3
// and the top-left corner (177, 171). Each call ends with a 180 ms pause, so every redraw costs
// that much time.
void DrawBoard()
{
    SetColourKey(100, 100, 0);
    ClearScreen();
    DrawImage(0, 0, backgroundImage, 1);
    for (int x = 0; x < 8; x++) {
        for (int y = 0; y < 8; y++) {
            int image = -1;
            switch (gameBoard[x * 8 + y]) {
            case CELL_BLACK: image = blackStoneImage; break;
            case CELL_WHITE: image = whiteStoneImage; break;
            case CELL_WHITE_STAR: image = whiteStarImage; break;
            case CELL_BLACK_STAR: image = blackStarImage; break;
            // Empty cells draw nothing, so the background shows through.
            default: continue;
            }
            DrawImage(57 + 40 * x, 51 + 40 * y, image, 1);
        }
    }
    // At most one of the two button images is drawn: the redo picture while a take-back can be
    // undone, otherwise the disabled picture before move 4.
    if (takeBackActive == 1) {
        DrawImage(406, 245, redoButtonImage, 1);
    } else if (moveCounter < 4) {
        DrawImage(402, 242, takeBackDisabledImage, 1);
    }
    DrawTurnIndicator();
    // Every picture stays 180 ms before anything else happens.
    if (ProcessMessages() == -1) {
        EndLibrary();
        return;
    }
    WaitMilliseconds(180);
}

void DrawTurnIndicator()
{
    DrawImage(410, sideToMove == SIDE_BLACK ? 39 : 147, cursorImage, 1);
    // The thinking overlay goes on at 148/255 opacity. The cursor drawn before it stays opaque,
    // and the mode is reset afterwards so later drawing is opaque again.
    SetBlendMode(BLEND_ALPHA, 148);
    if ((sideToMove == SIDE_BLACK && blackIsComputer == 1) || (sideToMove == SIDE_WHITE && whiteIsComputer == 1)) {
        DrawImage(151, 188, thinkingImage, 1);
    }
    SetBlendMode(BLEND_NONE, 0);
}

void ShowResult()
{
    NormaliseStars();
    DrawBoard();
    int black = 0;
    int white = 0;
    for (int cell = 0; cell < 64; cell++) {
        if (gameBoard[cell] == CELL_BLACK) {
            black++;
        } else if (gameBoard[cell] == CELL_WHITE) {
            white++;
        }
    }
    DrawBoard();
    unsigned int colour = MakeColour(25, 55, 55);
    // Equal counts, 0 against 0 included, fall through to the drawn game.
    if (black > white) {
        DrawFormattedText(440, 320, colour, " Black winner!");
    } else if (white > black) {
        DrawFormattedText(440, 320, colour, " White winner!");
    } else {
        DrawFormattedText(450, 320, colour, " Drawn game");
    }
    WaitForKey();
}
