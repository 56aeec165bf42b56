// Reads positions from standard input, one a line, searches each as the
// computer's turn and prints the chosen square and the 64 candidate scores;
// the search time and node count go to standard error.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "command_line.h"
#include "end_game_store.h"
#include "last_empties.h"
#include "output_file.h"
#include "search_position.h"

namespace {

const char USAGE[] =
    "usage: analyse [--no-store] [--no-last-empties] < POSITIONS\n"
    "\n"
    "Searches each line of standard input as the computer's turn: 64 cells X, O or -\n"
    "(a1, b1, ..., h1, a2, ..., h8), the side to move X or O, and the move counter\n"
    "(1 to 60; 1 at the start, one more per move, passes not counted). Prints the\n"
    "chosen square and the 64 candidate scores (a1, a2, ..., h8); the time and nodes\n"
    "of each search go to standard error. A line not in this form is refused by its\n"
    "number, the next is read, and the status at the end is 1.\n"
    "  --no-store          search without the end-game store\n"
    "  --no-last-empties   search without the routine that values the last empty squares\n";

// Standard input a line at a time, as it comes, so that a pipe is answered
// line by line; a failed read (a folder given as input) is no end of input.
class InputLines {
public:
    // False at the end or on a failed read; then Error() says which.
    bool Next(std::string &line)
    {
        for (;;) {
            const size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return true;
            }
            if (ended_) {
                if (pending_.empty()) return false;
                line.swap(pending_);
                pending_.clear();
                return true;
            }
            char buffer[1 << 16];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error_ = std::string("cannot read the standard input: ") +
                         (errno == EISDIR ? "it is a folder" : std::strerror(errno));
                return false;
            }
            if (n == 0) ended_ = true;
            pending_.append(buffer, static_cast<size_t>(n));
        }
    }
    const std::string &Error() const { return error_; }

private:
    std::string pending_;
    std::string error_;
    bool ended_ = false;
};

}   // namespace

int main(int argc, char **argv)
{
    // The switches compare the search without its end-game shortcuts.
    bool noStore = false, noLastEmpties = false;
    CommandLine commandLine("analyse", USAGE);
    commandLine.Flag("--no-store", noStore);
    commandLine.Flag("--no-last-empties", noLastEmpties);
    commandLine.Parse(argc, argv);
    endGameStoreOn = !noStore;
    lastEmptiesSolverOn = !noLastEmpties;

    PrepareSearchTool();
    InputLines input;
    std::string line;
    int lineNumber = 0;
    int status = 0;
    // An empty input is nothing to do, as for any filter: no line, status 0.
    while (input.Next(line)) {
        lineNumber++;
        if (line.empty()) continue;
        WrittenPosition position;
        std::string wrong = PositionLineError(line, position);
        if (wrong.empty()) wrong = UnreachableReason(position);
        if (!wrong.empty()) {
            std::fprintf(stderr, "line %d: %s\n", lineNumber, wrong.c_str());
            status = 1;
            continue;
        }
        SearchResult result = SearchPosition(position);
        std::cout << FormatResult(result) << std::endl;
        std::string error;
        if (!std::cout && !FinishStandardOutput(error)) {
            std::fprintf(stderr, "analyse: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
        std::fprintf(stderr, "%.1f ms %u nodes\n", result.milliseconds, result.nodes);
    }
    std::string error;
    if (!input.Error().empty() || !FinishStandardOutput(error)) {
        std::fprintf(stderr, "analyse: %s\n", input.Error().empty() ? error.c_str() : input.Error().c_str());
        return EXIT_FAILURE;
    }
    return status;
}
