// The start screen, with the loading of the images and sounds and the
// choice of players, and the set-up of a new game.
#include "start_up.h"

#include "board.h"
#include "computer_turn.h"
#include "game_state.h"
#include "kit.h"
#include "move_history.h"
#include "root_search.h"

struct AssetFile {
    const char *path;
    int *handle;
};

// Loaded in this order; the handles live for the whole run.
// clang-format off
static const AssetFile IMAGE_FILES[] = {
    { "画像/オセロ背景.png",    &backgroundImage },
    { "画像/オセロ黒石.bmp",    &blackStoneImage },
    { "画像/オセロ白石.bmp",    &whiteStoneImage },
    { "画像/オセロ黒星.png",    &blackStarImage },
    { "画像/オセロ白星.png",    &whiteStarImage },
    { "画像/afterpass.png",     &redoButtonImage },
    { "画像/AI思考中.png",      &thinkingImage },
    { "画像/パス禁止.png",      &takeBackDisabledImage },
    { "画像/カーソル.bmp",      &cursorImage },
    { "画像/メッセージOFF.png", &messageOffImage },
    { "画像/PASS.png",          &passImage },
};
// clang-format on

// clang-format off
static const AssetFile SOUND_FILES[] = {
    { "sound/seput.ogg",     &putSound },
    { "sound/modosu.ogg",    &takeBackSound },
    { "sound/yarinaosu.ogg", &redoSound },
};
// clang-format on

// Polls the 1 and 0 keys as held until one answers: 1 for the computer,
// 0 for a person, -1 once the window is closed. The 1 key wins when both are held.
static int AskPlayer(int x, int y, unsigned int colour, const char *computerText, const char *personText)
{
    for (;;) {
        if (ProcessMessages() == -1) {
            EndLibrary();
            return -1;
        }
        if (IsKeyDown(KEY_CODE_1) == 1) {
            DrawFormattedText(x, y, colour, "%s", computerText);
            return 1;
        }
        if (IsKeyDown(KEY_CODE_0) == 1) {
            DrawFormattedText(x, y, colour, "%s", personText);
            return 0;
        }
    }
}

void RunStartScreen()
{
    unsigned int colour = MakeColour(25, 255, 255);
    DrawFormattedText(20, 20, colour, "START Reversi　game\n");
    for (const auto &file : IMAGE_FILES) {
        *file.handle = LoadImageFile(file.path, 0);
    }
    for (const auto &file : SOUND_FILES) {
        *file.handle = LoadSoundFile(file.path, 3, -1);
    }

    DrawFormattedText(30, 50, colour, "先手　プレイヤー：0　　AI：1");
    WaitMilliseconds(500);
    int answer = AskPlayer(130, 80, colour, "sente = AI", "sente = player");
    if (answer < 0) {
        return;
    }
    blackIsComputer = answer;

    WaitMilliseconds(700);
    DrawFormattedText(40, 120, colour, "後手　プレイヤー：0　　AI：1");
    WaitMilliseconds(300);
    answer = AskPlayer(140, 150, colour, "gote = AI", "gote = player");
    if (answer < 0) {
        return;
    }
    whiteIsComputer = answer;

    WaitMilliseconds(700);
    showMoves = 1;
    DrawFormattedText(150, 220, colour, "press ENTER to start");
    for (;;) {
        if (ProcessMessages() == -1) {
            EndLibrary();
            return;
        }
        if (IsKeyDown(KEY_CODE_ENTER) == 1) {
            WaitMilliseconds(500);
            return;
        }
    }
}

void StartNewGame()
{
    moveCounter = 1;
    sideToMove = SIDE_BLACK;
    for (int cell = 0; cell < 64; cell++) {
        gameBoard[cell] = CELL_EMPTY;
    }
    gameBoard[27] = CELL_WHITE;   // d4
    gameBoard[28] = CELL_BLACK;   // d5
    gameBoard[35] = CELL_BLACK;   // e4
    gameBoard[36] = CELL_WHITE;   // e5
    moveOrder = INITIAL_MOVE_ORDER;
    moveHistory = MoveHistory();   // bookSymmetry is kept: one game per run
    rootMoveStartTime = 0;
    rootMoveEndTime = 0;
    maxRootMoveTime = 0;
}
