// Reads positions from standard input, one a line, searches each as the
// computer's turn and prints the chosen square and the 64 candidate scores;
// the search time and node count go to standard error.
#include <cstdio>
#include <iostream>
#include <string>

#include "search_position.h"

int main()
{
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
        SearchResult result = SearchPosition(position);
        std::cout << FormatResult(result) << std::endl;
        std::fprintf(stderr, "%.1f ms %u nodes\n", result.milliseconds, result.nodes);
    }
    return status;
}
