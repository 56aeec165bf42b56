// A computer turn set up from a written position and searched, for the
// analysis tool, the benchmark and the tests: the game's state as a game
// that reached the position would leave it, then SearchRoot.
#pragma once
#include <cstdint>
#include <string>

// 64 characters X (black), O (white) or - (empty) for a1, b1, ..., h1, a2, ..., h8.
struct WrittenPosition {
    std::string cells;
    int side = 0;   // SIDE_BLACK or SIDE_WHITE, to move
    int moveCounter = 1;
};

struct SearchResult {
    std::string chosen;    // "f5", or "--" when no square was chosen
    int scores[64] = {};   // candidateScores by Board index
    double milliseconds = 0;
    uint32_t nodes = 0;
    uint32_t storeProbes = 0;   // end-game levels that looked in the store
    uint32_t storeHits = 0;     // and found their board there
};

// The move counter of a turn: the last of the 60 moves is the 60th.
constexpr int MOST_MOVES = 60;

// Reads "<64 cells> <X|O> <moveCounter>", words parted by blanks, the
// counter from 1 to MOST_MOVES and nothing after it; what is wrong, or ""
// for a good line. The counter need not agree with the discs (discs - 3):
// a take-back over a pass leaves a game's counter behind them, and the
// counter alone chooses the move order's table.
std::string PositionLineError(const std::string &line, WrittenPosition &position);
bool ParsePositionLine(const std::string &line, WrittenPosition &position);
std::string FormatPositionLine(const WrittenPosition &position);
// Why no game can reach the position (the search's move lists assume the
// centre squares are taken), or "" when one can.
std::string UnreachableReason(const WrittenPosition &position);

// A fresh scripted kit, and the weights read from hyoka.dat in the working
// directory; a missing or bad file ends the program with status 1 and says why.
void PrepareSearchTool();
// Sets up the computer's turn at the position and runs SearchRoot whatever the disc count.
SearchResult SearchPosition(const WrittenPosition &position);
// The result line: the chosen square, then the 64 scores.
std::string FormatResult(const SearchResult &result);
