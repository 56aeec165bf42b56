// The turn loop: one move per turn, a pass announced with its picture, and
// the end of the game once neither side can move.
#include "turn_loop.h"

#include <cstdio>

#include "board.h"
#include "computer_turn.h"
#include "game_state.h"
#include "human_turn.h"
#include "kit.h"
#include "screen.h"

void StartTurn()
{
    if (showMoves == 1) {
        DrawBoard();
    }
    NormaliseStars();
    if (showMoves == 1) {
        DrawBoard();
    }
}

TurnStatus HandOverTurn()
{
    sideToMove = (sideToMove + 1) % 2;
    moveCounter += 1;

    // Shows the last flips of the move, with the cursor at the new side.
    DrawBoard();
    NormaliseStars();
    TurnStatus status = GetTurnStatus();
    if (status == TURN_MUST_PASS) {
        DrawBoard();
        DrawImage(167, 176, passImage, 0);
        sideToMove = (sideToMove + 1) % 2;
        WaitMilliseconds(2000);
    } else if (status == TURN_GAME_OVER) {
        sideToMove = SIDE_GAME_OVER;
    }
    return status;
}

int RunTurnLoop()
{
    while (sideToMove < 2) {
        StartTurn();

        int computerToMove = sideToMove == SIDE_BLACK ? blackIsComputer : whiteIsComputer;
        if (computerToMove != 0) {
            // The computer goes on thinking while the window is inactive.
            SetRunWhileInactive(1);
            ComputerTurn();
        } else {
            SetRunWhileInactive(0);
            HumanTurn();
        }

        if (ProcessMessages() == -1) {
            EndLibrary();
            return 0;
        }
        if (HandOverTurn() == TURN_GAME_OVER) {
            printf("game end\n");
            fflush(stdout);
        }
    }
    return 1;
}
