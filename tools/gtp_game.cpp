// Every step goes through the game's own functions in the turn loop's
// order, with the scripted kit under them. The kit is made fresh before each
// move: its virtual clock would otherwise call the window closed after ten
// minutes of the game's pauses, and its record of calls would grow without end.
#include "gtp_game.h"

#include <cstdio>
#include <random>

#include "board.h"
#include "computer_turn.h"
#include "game_state.h"
#include "kit.h"
#include "kit_script.h"
#include "opening_book.h"
#include "pattern_weights.h"
#include "screen.h"
#include "start_up.h"

namespace {

std::mt19937 seeds;

// The kit as the game's start-up leaves it, with the next random seed.
void FreshKit() {
  KitScriptReset();
  KitScriptSetSeed(static_cast<uint32_t>(seeds()));
  SetWindowTitle("Torvane");
  SetRunWhileInactive(0);
  ChangeWindowMode(1);
  SetScreenMode(640, 400, 32, 60);
  InitialiseLibrary();
  SetColourKey(100, 100, 0);
}

// The turn loop's steps before a turn: stars back to plain discs.
void BeforeTurn() {
  if (showMoves == 1) DrawBoard();
  NormaliseStars();
  if (showMoves == 1) DrawBoard();
}

// The turn loop's steps after a turn: the other side, a pass, or the end.
// The game's "game end" line is left out: standard output carries GTP.
void AfterTurn() {
  ProcessMessages();
  sideToMove = (sideToMove + 1) % 2;
  moveCounter += 1;
  DrawBoard();
  NormaliseStars();
  const TurnStatus status = GetTurnStatus();
  if (status == TURN_MUST_PASS) {
    DrawBoard();
    DrawImage(167, 176, passImage, 0);
    sideToMove = (sideToMove + 1) % 2;
    WaitMilliseconds(2000);
  } else if (status == TURN_GAME_OVER) {
    sideToMove = SIDE_GAME_OVER;
  }
}

void WarnIfMissing(const char* path) {
  if (std::FILE* file = std::fopen(path, "r")) {
    std::fclose(file);
  } else {
    std::fprintf(stderr, "gtp_engine: cannot open %s in the working directory\n", path);
  }
}

}  // namespace

void StartGtpGame(uint32_t seed) {
  seeds.seed(seed);
  FreshKit();
  WarnIfMissing("josekiconvert.dat");
  LoadOpeningBook();
  // The start screen's choice: the computer plays whichever side GTP asks it to.
  showMoves = 1;
  WarnIfMissing("hyoka.dat");
  LoadEvaluationWeights();
  NewGtpGame();
}

void NewGtpGame() {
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

bool GtpSideCanMove(int side) {
  for (int x = 0; x < 8; x++)
    for (int y = 0; y < 8; y++)
      if (PlainCellValue(gameBoard[x * 8 + y]) == CELL_EMPTY && HasFlippingDirection(x, y, side)) return true;
  return false;
}

bool GtpTellMove(int side, int x, int y) {
  if (side != sideToMove || x < 0 || x > 7 || y < 0 || y > 7) return false;
  // PlayMove's own test, made first so that a refused move leaves even the kit's seeds alone.
  if (gameBoard[x * 8 + y] != CELL_EMPTY || HasFlippingDirection(x, y, side) != 1) return false;
  FreshKit();
  BeforeTurn();
  SetRunWhileInactive(0);
  if (PlayMove(x, y, side) != 1) return false;
  RecordMove((x + 1) * 10 + (y + 1));
  AfterTurn();
  return true;
}

int GtpComputerMove() {
  FreshKit();
  BeforeTurn();
  SetRunWhileInactive(1);
  ComputerTurn();
  const int move = chosenMove;
  AfterTurn();
  return move;
}

std::string GtpBoardText() {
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
