// The game program's entry: window set-up, the opening book, the start
// screen, the new game, the turn loop and the result screen, once per run.
#include "computer_turn.h"
#include "kit.h"
#include "opening_book.h"
#include "pattern_weights.h"
#include "screen.h"
#include "start_up.h"
#include "turn_loop.h"

const char PROGRAM_USAGE[] =
    "usage: Torvane   (no arguments)\n\n"
    "The Othello game: black and white each played by a person with the mouse or by the computer.\n"
    "Run it in the folder that holds its files: josekiconvert.dat, hyoka.dat, 画像/ and sound/.\n";

int WinMain(KitInstance, KitInstance, char *, int)
{
    SetWindowTitle("Torvane");
    SetRunWhileInactive(0);
    ChangeWindowMode(1);
    SetScreenMode(640, 400, 32, 60);
    // Without a window nobody could answer the start screen; the kit has
    // said why, and ending with 0 would report the failure as success.
    if (InitialiseLibrary() == -1) {
        EndLibrary();
        return 1;
    }
    SetColourKey(100, 100, 0);
    LoadOpeningBook();
    RunStartScreen();
    if (ProcessMessages() == -1) {
        EndLibrary();
        return 0;
    }
    LoadEvaluationWeights();
    ClearScreen();
    StartNewGame();
    ResetCandidateScores();
    if (RunTurnLoop() == 0) {
        return 0;
    }
    ShowResult();
    EndLibrary();
    return 0;
}
