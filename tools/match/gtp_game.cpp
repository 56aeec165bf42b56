// Every step goes through the game's own functions in the turn loop's
// order, with the scripted kit under them. The kit is made fresh before each
// move: its virtual clock would otherwise call the window closed after ten
// minutes of the game's pauses, and its record of calls would grow without end.
#include "gtp_game.h"

#include <random>

#include "board.h"
#include "computer_turn.h"
#include "game_data_files.h"
#include "game_state.h"
#include "kit.h"
#include "kit_script.h"
#include "opening_book.h"
#include "start_up.h"
#include "turn_loop.h"

namespace {

std::mt19937 seeds;

// The kit as the game's start-up leaves it, with the next random seed.
void FreshKit()
{
    KitScriptReset();
    KitScriptSetSeed(static_cast<uint32_t>(seeds()));
    SetWindowTitle("Torvane");
    SetRunWhileInactive(0);
    ChangeWindowMode(1);
    SetScreenMode(640, 400, 32, 60);
    InitialiseLibrary();
    SetColourKey(100, 100, 0);
}

// The turn loop's steps after a move. Its "game end" line is not printed:
// standard output carries GTP.
void AfterTurn()
{
    ProcessMessages();
    HandOverTurn();
}

}   // namespace

void StartGtpGame(uint32_t seed)
{
    seeds.seed(seed);
    FreshKit();
    LoadGameDataFiles(true);
    // The start screen's choice: the computer plays whichever side GTP asks it to.
    showMoves = 1;
    NewGtpGame();
}

void NewGtpGame()
{
    FreshKit();
    // What a new run starts with: no symmetry chosen, no take-back yet.
    bookSymmetry = SYMMETRY_UNSET;
    takeBackActive = 0;
    lastSnapshotMove = 0;
    ClearScreen();
    StartNewGame();
    ResetCandidateScores();
}

int GtpSideToMove() { return sideToMove; }

int GtpMoveCounter() { return moveCounter; }

bool GtpSideCanMove(int side) { return SideCanMove(side) == 1; }

bool GtpTellMove(int side, int x, int y)
{
    if (side != sideToMove || x < 0 || x > 7 || y < 0 || y > 7) return false;
    // PlayMove's own test, made first so that a refused move leaves even the kit's seeds alone.
    if (gameBoard[x * 8 + y] != CELL_EMPTY || HasFlippingDirection(x, y, side) != 1) return false;
    FreshKit();
    StartTurn();
    SetRunWhileInactive(0);
    if (PlayMove(x, y, side) != 1) return false;
    RecordMove((x + 1) * 10 + (y + 1));
    AfterTurn();
    return true;
}

int GtpComputerMove()
{
    FreshKit();
    StartTurn();
    SetRunWhileInactive(1);
    ComputerTurn();
    const int move = chosenMove;
    AfterTurn();
    return move;
}

std::string GtpBoardText()
{
    std::string text;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            const int cell = PlainCellValue(gameBoard[x * 8 + y]);
            text += cell == CELL_BLACK ? 'X' : cell == CELL_WHITE ? 'O' : '.';
        }
        text += '\n';
    }
    return text;
}
