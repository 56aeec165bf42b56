// Sets up a computer turn from a written position and searches it.
#include "search_position.h"

#include <chrono>
#include <sstream>

#include "board.h"
#include "command_line.h"
#include "computer_turn.h"
#include "end_game_store.h"
#include "game_data_files.h"
#include "game_state.h"
#include "kit.h"
#include "kit_script.h"
#include "pattern_weights.h"
#include "root_search.h"
#include "search_levels.h"

std::string PositionLineError(const std::string &line, WrittenPosition &position)
{
    std::istringstream in(line);
    std::string cells, side, counter, extra;
    const std::string form = "expected 64 cells of X, O or -, the side X or O, and the move counter";
    // Extraction splits on any whitespace, so extra spaces between words are accepted, but the
    // cells must be one word of exactly 64 characters.
    if (!(in >> cells >> side >> counter) || cells.size() != 64) return form;
    for (char c : cells) {
        if (c != 'X' && c != 'O' && c != '-') return form;
    }
    if (side != "X" && side != "O") return form;
    int64_t number = 0;
    if (!ParseWholeNumber(counter, 1, MOST_MOVES, number)) {
        return "the move counter must be a whole number from 1 to " + std::to_string(MOST_MOVES) + ", not '" + counter +
               "'";
    }
    // Any fourth word, even a number, makes the line bad.
    if (in >> extra) return "unexpected '" + extra + "' after the move counter";
    position.cells = cells;
    position.side = side == "X" ? SIDE_BLACK : SIDE_WHITE;
    position.moveCounter = int(number);
    return "";
}

bool ParsePositionLine(const std::string &line, WrittenPosition &position)
{
    // The same checks as PositionLineError, with the message dropped.
    return PositionLineError(line, position).empty();
}

std::string FormatPositionLine(const WrittenPosition &position)
{
    // Writes the three words that PositionLineError reads, so a written position reads back
    // unchanged.
    return position.cells + (position.side == SIDE_BLACK ? " X " : " O ") + std::to_string(position.moveCounter);
}

std::string UnreachableReason(const WrittenPosition &position)
{
    // d4, e4, d5 and e5 in the written order a1, b1, ..., h1, a2, ...
    for (int index : { 27, 28, 35, 36 }) {
        // Indices 27, 28, 35 and 36 are row 3 or 4 and column 3 or 4, named the way SquareName
        // names them.
        if (position.cells[index] == '-') {
            return std::string{ char('a' + index % 8), char('1' + index / 8) } +
                   " is empty, and no game empties a centre square";
        }
    }
    return "";
}

// The kit's virtual clock would call the window closed after a long run of
// searches; a fresh kit per search keeps it open and its record short.
static void FreshKit()
{
    KitScriptReset();
    InitialiseLibrary();
}

void PrepareSearchTool()
{
    // The kit is reset before the data files are loaded, and SearchPosition resets it again before
    // each search.
    FreshKit();
    LoadGameDataFiles(false);
}

SearchResult SearchPosition(const WrittenPosition &position)
{
    FreshKit();
    for (int i = 0; i < 64; i++) {
        int x = i % 8, y = i / 8;
        char c = position.cells[i];
        // The written cells are row by row (i = row * 8 + column), but gameBoard is indexed column
        // * 8 + row, so f5 (cell 37, x 5, y 4) goes to gameBoard[44].
        gameBoard[x * 8 + y] = c == 'X' ? CELL_BLACK : c == 'O' ? CELL_WHITE : CELL_EMPTY;
    }
    sideToMove = position.side;
    moveCounter = position.moveCounter;
    moveOrder = INITIAL_MOVE_ORDER;
    PrepareComputerTurn(sideToMove);

    SearchResult result;
    // The store counters are zeroed here so the result counts only this search's probes and hits.
    storeProbeCount = storeHitCount = 0;
    auto start = std::chrono::steady_clock::now();
    // Only SearchRoot is timed, not the board setup or PickBestCandidate.
    SearchRoot();
    auto end = std::chrono::steady_clock::now();
    result.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    result.nodes = searchNodeCount;
    result.storeProbes = storeProbeCount;
    result.storeHits = storeHitCount;

    PickBestCandidate();
    if (chosenMove > 0) {
        // chosenMove holds column * 10 + row with the column counted from 1, so 65 gives 'a' + 5 =
        // 'f' and '5', that is "f5".
        result.chosen = std::string(1, char('a' + chosenMove / 10 - 1)) + char('0' + chosenMove % 10);
    } else {
        result.chosen = "--";
    }
    for (int s = 0; s < 64; s++) {
        // The scores keep gameBoard's column-by-column order (a1, a2, ..., h8), not the row order
        // of the written cells.
        result.scores[s] = candidateScores[s];
    }
    return result;
}

std::string FormatResult(const SearchResult &result)
{
    std::string line = result.chosen;
    for (int s = 0; s < 64; s++) {
        // Each score is preceded by one space, so the line has 65 words: the chosen square, then
        // the 64 scores.
        line += ' ';
        line += std::to_string(result.scores[s]);
    }
    return line;
}
