// Reads positions from standard input, one a line, searches each as the
// computer's turn and prints the chosen square and the 64 candidate scores;
// the search time and node count go to standard error.
//   analyse [--no-store] [--no-last-empties]
#include <cstdio>
#include <iostream>
#include <string>

#include "end_game_store.h"
#include "last_empties.h"
#include "search_position.h"

int main(int argc, char **argv)
{
    // The switches compare the search without its end-game shortcuts.
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--no-store") {
            endGameStoreOn = false;
        } else if (arg == "--no-last-empties") {
            lastEmptiesSolverOn = false;
        } else {
            std::fprintf(stderr,
                         "usage: analyse [--no-store] [--no-last-empties] < POSITIONS"
                         "   (a line each: 64 cells X, O or -, the side X or O, the move counter)\n");
            return 2;
        }
    }
    PrepareSearchTool();
    std::string line;
    int lineNumber = 0;
    int status = 0;
    while (std::getline(std::cin, line)) {
        lineNumber++;
        if (line.empty()) continue;
        WrittenPosition position;
        if (!ParsePositionLine(line, position)) {
            std::fprintf(stderr, "line %d: expected 64 cells of X, O or -, the side X or O, and the move counter\n",
                         lineNumber);
            status = 1;
            continue;
        }
        const std::string unreachable = UnreachableReason(position);
        if (!unreachable.empty()) {
            std::fprintf(stderr, "line %d: %s\n", lineNumber, unreachable.c_str());
            status = 1;
            continue;
        }
        SearchResult result = SearchPosition(position);
        std::cout << FormatResult(result) << std::endl;
        std::fprintf(stderr, "%.1f ms %u nodes\n", result.milliseconds, result.nodes);
    }
    return status;
}
